// Builds the main game area under refs.mainGame and the score keeper under refs.topBar.
// Sizes are chosen so a held piece's squares sit exactly over the cells and each square's
// trigger box can touch only one cell.
#include "scene/MainArea.h"

#include "scene/BoardTemplates.h"

#include "engine/particles.h"
#include "game/common/CameraShake.h"
#include "game/grid/Grid.h"
#include "game/grid/GridSquare.h"
#include "game/grid/LineIndicator.h"
#include "game/score/ComboText.h"
#include "game/score/CheerFulText.h"
#include "game/score/CountUpScore.h"
#include "game/score/NumberCombo.h"
#include "game/score/PopUpFade.h"
#include "game/score/ScoreCompleted.h"
#include "game/score/ScoreManager.h"
#include "game/shape/Shape.h"
#include "game/shape/ShapeStorage.h"

namespace zel {

using namespace main_area;

namespace {

// Cell step on the board; the piece square template matches it when held at scale 1.
constexpr float kCellStep = kCellTemplateSize * kCellScale + kCellGap;
// Ties the layout numbers to the sizes the templates are built with: 220 * 0.5 = 110 for a
// square's side, and the gap of 6 makes the step 116. Changing one side alone stops the build.
static_assert(kCellTemplateSize == kCellTemplateSide && kCellTemplateSize * kCellScale == kSquareBlockSide);
// Trigger boxes: a cell's half-width plus a square's half-width is half a step, so a
// square over the board always touches exactly one cell (never two at once).
constexpr float kCellBox = 80;     // design units
constexpr float kSquareBox = 36;   // design units
// The sum is at its limit: 40 + 18 = 58, exactly half of the 116 step. Enlarging either box means
// shrinking the other or widening the step.
static_assert(kCellBox / 2 + kSquareBox / 2 <= kCellStep / 2);

GameObject* MakePopUp(Scene& scene, const std::string& name, const std::string& text, float fontSize, Color color,
                      float startScale) {
    GameObject* o = scene.CreateTemplate(name);
    // Wide enough for the longest praise word of any language at its full size: a pop-up
    // flies over the board, it has no control to fit.
    o->transform.sizeDelta = {1400, 220};
    o->transform.localScale = {startScale, startScale, startScale};
    auto* label = o->AddComponent<RichText>();
    label->text = text;
    label->translate = !text.empty() && text[0] != '+';
    label->number = !label->translate;
    label->fontSize = fontSize;
    label->color = color;
    return o;
}

// Reads refs.cameraShake and keeps the storage pointer, so both must exist before this is called.
void BuildBoard(GameSceneRefs& refs, ShapeStorage* storage) {
    Scene& scene = *refs.scene;
    // Eight steps of 116 plus 24 give 952. The cells themselves span 922, the last gap not
    // counting, which leaves a rim of 15 on each side.
    const float side = 8 * kCellStep + 24;
    GameObject* board = MakeRect(scene, "Board", refs.mainGame, {0, kBoardCentreY}, {side, side});
    AddImage(board, refs.art->Get("board"));
    board->AddComponent<LineIndicator>();
    Grid* grid = board->AddComponent<Grid>();
    grid->shapeStorage = storage;
    grid->cameraShake = refs.cameraShake;
    grid->columns = 8;
    grid->rows = 8;
    grid->squareGap = kCellGap;
    // The box is given in the template's own units and shrinks with the cell, so it is divided by
    // the scale first: 80 / 0.5 = 160, drawn as 80.
    grid->gridSquare = MakeCellTemplate<GridSquare>(scene, *refs.art, "GridSquare", kCellBox / kCellScale);
    // Eight centres have seven steps between the first and the last, so starting 3.5 steps out, at
    // -406, centres the cells on the board.
    grid->startPosition = {-3.5f * kCellStep, -3.5f * kCellStep};
    grid->squareScale = kCellScale;
    grid->everySquareOffset = kCellGap;
    grid->NoSpace = refs.noSpace;
    grid->UiCamera = refs.uiCamera;
    refs.grid = grid;
}

// All three slots share one square template. The lists are appended to, so a second call on the
// same storage would double them.
void BuildTray(GameSceneRefs& refs, ShapeStorage* storage) {
    Scene& scene = *refs.scene;
    GameObject* squareTemplate = MakeSquareTemplate(scene, *refs.art, "ShapeSquare", kCellStep, kSquareBox);
    for (int k = 0; k < 3; ++k) {
        GameObject* slot = MakeRect(scene, "Shape" + std::to_string(k + 1), refs.mainGame, {kTraySlotX[k], kTrayY}, {0, 0});
        // In the tray a piece's step is drawn at 116 * 0.6 = 69.6. The selected scale of 1 below
        // brings it back to 116, in line with the cells.
        slot->transform.localScale = {kTrayScale, kTrayScale, 1};
        Shape* piece = slot->AddComponent<Shape>();
        piece->squareShapeImage = squareTemplate;
        piece->ShapeSelectedScale = {1, 1, 1};
        piece->offset = {0, 0};
        GameObject* spawn = MakeRect(scene, "Spawn", slot, {0, 0}, {0, 0});
        piece->spawn = spawn->AddComponent<ParticleSystem>();
        piece->spawn->startFrame = refs.art->Get("preview");
        // A full circle of spread without gravity lets the burst fly out evenly instead of
        // falling.
        piece->spawn->spread = 360;
        piece->spawn->gravity = 0;
        storage->shapeList.push_back(piece);
    }
    SetPalette(*storage, *refs.art);
    // Sprites go in by palette index, so position i in the list is palette colour i.
    for (int i = 0; i < 8; ++i) storage->spriteList.push_back(refs.art->Palette(i));
}

void BuildScoreKeeper(GameSceneRefs& refs) {
    Scene& scene = *refs.scene;
    const GameArt& art = *refs.art;
    GameObject* keeper = MakeRect(scene, "ScoreManager", refs.topBar, {0, kTopBarY}, {360, 140});
    auto* sm = keeper->AddComponent<ScoreManager>();
    auto* counter = keeper->AddComponent<CountUpScore>();
    counter->TextScore = static_cast<RichText*>(AddLabel(scene, keeper, "Score", {0, 0}, {360, 140}, "0", 110));
    counter->TextScore->shrinkToFit = true;

    // The best score reads from just right of the crown to the frame's edge; up to seven
    // digits at full size, longer ones smaller.
    GameObject* crown = MakeRect(scene, "Crown", refs.topBar, {236, kTopBarY}, {64, 56});
    AddImage(crown, art.Get("crown"));
    sm->highScore = static_cast<RichText*>(
        AddLabel(scene, refs.topBar, "BestScore", {406, kTopBarY}, {248, 80}, "0", 50, true, Color::Rgb(250, 204, 45)));
    sm->highScore->align = TextAlign::Left;
    sm->highScore->shrinkToFit = true;

    const Color white{1, 1, 1, 1};
    sm->scoreAdd = MakePopUp(scene, "ScoreAdd", "+0", 84, white, 0.7f);
    sm->scoreAdd->AddComponent<ScoreCompleted>();
    sm->numberCombo = MakePopUp(scene, "NumberCombo", "", 110, Color::Rgb(250, 204, 45), 0.7f);
    sm->numberCombo->AddComponent<NumberCombo>();
    sm->combo = MakePopUp(scene, "Combo", N_("Combo"), 96, Color::Rgb(255, 150, 40), 0.7f);
    sm->combo->AddComponent<ComboText>();
    const struct {
        GameObject* ScoreManager::*field;
        const char* word;
        Color color;
    } praise[] = {{&ScoreManager::Great, N_("Great"), Color::Rgb(98, 201, 84)},
                  {&ScoreManager::Amazing, N_("Amazing"), Color::Rgb(66, 133, 244)},
                  {&ScoreManager::Terrific, N_("Terrific"), Color::Rgb(160, 95, 230)},
                  {&ScoreManager::Fantastic, N_("Fantastic"), Color::Rgb(255, 110, 190)},
                  {&ScoreManager::Incredible, N_("Incredible"), Color::Rgb(235, 72, 72)}};
    for (const auto& p : praise) {
        GameObject* word = MakePopUp(scene, p.word, p.word, 150, p.color, 0.3f);
        word->AddComponent<CheerFulText>();
        sm->*p.field = word;
    }
    sm->UiCamera = refs.uiCamera;
    refs.scoreManager = sm;

    GameObject* heart = MakeRect(scene, "Heart", refs.topBar, {-250, kTopBarY}, {96, 88});
    AddImage(heart, art.Get("heart"));
    heart->SetActive(false);
    refs.heart = heart;
}

}  // namespace

void BuildMainArea(GameSceneRefs& refs, std::vector<ShapeData> catalogue) {
    Scene& scene = *refs.scene;
    refs.cameraShake = refs.camera->AddComponent<CameraShake>();

    GameObject* trayObject = MakeRect(scene, "ShapeStorage", refs.mainGame, {0, kTrayY}, {0, 0});
    auto* storage = trayObject->AddComponent<ShapeStorage>();
    storage->shapeData = std::move(catalogue);
    refs.shapeStorage = storage;
    refs.catalogue = &storage->shapeData;

    BuildBoard(refs, storage);
    BuildTray(refs, storage);
    BuildScoreKeeper(refs);
    refs.popUps->AddComponent<PopUpFade>()->tray = storage;
}

}  // namespace zel
