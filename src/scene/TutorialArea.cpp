// Scene assembly of the tutorial: board and cell template, tray with its one piece and
// square template, the tutorial shapes, and the hand.
#include "scene/TutorialArea.h"

#include "engine/particles.h"
#include "engine/physics.h"
#include "game/grid/LineIndicator.h"
#include "game/home/GameManager.h"
#include "game/instruction/GridInstruc.h"
#include "game/instruction/GridSquareInstr.h"
#include "game/instruction/Hand.h"
#include "game/instruction/ShapeInstr.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/shape/ShapeData.h"
#include "game/shape/ShapeSquare.h"

namespace zel {

namespace {

ShapeData MakeShape(std::initializer_list<std::initializer_list<bool>> rows) {
    ShapeData s;
    s.rows = static_cast<int>(rows.size());
    s.columns = static_cast<int>(rows.begin()->size());
    for (const auto& r : rows) {
        ShapeData::Row row;
        row.column.assign(r.begin(), r.end());
        s.board.push_back(row);
    }
    return s;
}

template <class Palette>
void SetPalette(Palette& p, const GameArt& art) {
    p.red = art.Palette(0);
    p.green = art.Palette(1);
    p.blue = art.Palette(2);
    p.yellow = art.Palette(3);
    p.purple = art.Palette(4);
    p.orange = art.Palette(5);
    p.pink = art.Palette(6);
    p.jade = art.Palette(7);
}

Image* Layer(Scene& scene, GameObject* parent, const std::string& name, const Sprite* sprite, Vec2 size, bool shown) {
    GameObject* o = MakeRect(scene, name, parent, {0, 0}, size);
    Image* img = AddImage(o, sprite);
    o->SetActive(shown);
    return img;
}

GameObject* MakeCellTemplate(Scene& scene, const GameArt& art) {
    GameObject* cell = scene.CreateTemplate("GridSquareInstr");
    cell->transform.sizeDelta = {220, 220};
    auto* box = cell->AddComponent<BoxCollider2D>();
    box->size = {220, 220};
    box->isStatic = true;
    auto* ps = cell->AddComponent<ParticleSystem>();
    auto* sq = cell->AddComponent<GridSquareInstr>();
    sq->normalImage = Layer(scene, cell, "Normal", art.Get("cell"), {216, 216}, true);
    sq->hoverImage = Layer(scene, cell, "Hover", art.Palette(0), {208, 208}, false);
    sq->activeImage = Layer(scene, cell, "Active", art.Palette(0), {208, 208}, false);
    sq->canCompletedImage = Layer(scene, cell, "CanCompleted", art.Get("preview"), {216, 216}, false);
    sq->normalImages = {art.Get("cell"), art.Get("board")};
    sq->ps = ps;
    return cell;
}

GameObject* MakeSquareTemplate(Scene& scene, const GameArt& art) {
    GameObject* sq = scene.CreateTemplate("ShapeSquareInstr");
    sq->transform.sizeDelta = {kTutorialCellStep + 13, kTutorialCellStep + 13};
    AddImage(sq, art.Palette(0));
    auto* box = sq->AddComponent<BoxCollider2D>();
    box->size = {40, 40};  // small, so each square lies over one cell only
    auto* s = sq->AddComponent<ShapeSquare>();
    s->occupiedImage = sq->GetComponent<Image>();
    return sq;
}

}  // namespace

std::vector<ShapeData> TutorialShapes() {
    return {MakeShape({{true, true, true}}), MakeShape({{true}, {true}, {true}}),
            MakeShape({{true, true}, {true, true}})};
}

void BuildTutorialArea(GameSceneRefs& refs) {
    Scene& scene = *refs.scene;
    const GameArt& art = *refs.art;
    GameObject* area = refs.instructionGame;

    GameObject* frame = MakeRect(scene, "BoardFrame", area, {0, 150}, {8 * kTutorialCellStep + 36, 8 * kTutorialCellStep + 36});
    AddImage(frame, art.Get("board"));

    GameObject* boardObj = MakeRect(scene, "GridInstruc", area, {0, 0}, {kDesignWidth, kDesignHeight});
    boardObj->AddComponent<LineIndicator>();
    auto* board = boardObj->AddComponent<GridInstruc>();
    board->gridSquare = MakeCellTemplate(scene, art);
    board->startPosition = kTutorialBoardOrigin;
    board->squareScale = 0.5f;
    board->everySquareOffset = kTutorialCellStep - 110;
    board->cameraShake = refs.cameraShake;
    board->UiCamera = refs.uiCamera;
    board->gameOverPanel = refs.gameOverPanel;
    SetPalette(*board, art);

    GameObject* trayObj = MakeRect(scene, "ShapeStorageInstr", area, {0, 0}, {kDesignWidth, kDesignHeight});
    auto* tray = trayObj->AddComponent<ShapeStorageInstr>();
    tray->MainGame = refs.mainGame;
    tray->InstructionGame = area;
    tray->shapeData = TutorialShapes();
    SetPalette(*tray, art);
    GameObject* pieceObj = MakeRect(scene, "ShapeInstr", trayObj, kTutorialTraySlot, {600, 600});
    pieceObj->transform.localScale = {0.7f, 0.7f, 1};
    auto* piece = pieceObj->AddComponent<ShapeInstr>();
    piece->squareShapeImage = MakeSquareTemplate(scene, art);
    piece->ShapeSelectedScale = {1, 1, 1};
    tray->shapeList = {piece};
    board->shapeStorage = tray;

    // The hand points at cell 28 (row 3, column 4), which belongs to the gap of every step.
    const Vec2 cell28{kTutorialBoardOrigin.x + 4 * kTutorialCellStep, kTutorialBoardOrigin.y + 3 * kTutorialCellStep};
    GameObject* handObj = MakeRect(scene, "Hand", area, {cell28.x + 40, cell28.y - 70}, {130, 160});
    handObj->AddComponent<Hand>();
    board->hand = AddImage(handObj, art.Get("hand"));

    refs.gridInstruc = board;
    refs.shapeStorageInstr = tray;
}

}  // namespace zel
