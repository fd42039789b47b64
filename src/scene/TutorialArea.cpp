// Scene assembly of the tutorial: board, tray with its one piece, the tutorial shapes,
// and the hand; cells and piece squares come from the main area's templates.
#include "scene/TutorialArea.h"

#include "game/grid/LineIndicator.h"
#include "game/home/GameManager.h"
#include "game/instruction/GridInstruc.h"
#include "game/instruction/GridSquareInstr.h"
#include "game/instruction/Hand.h"
#include "game/instruction/TutorialHint.h"
#include "game/instruction/ShapeInstr.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/shape/ShapeData.h"
#include "scene/BoardTemplates.h"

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
    // Boxes wider than the main board's: a square touches every cell it lies partly over, so
    // a drop must sit squarely on the gap.
    board->gridSquare = MakeCellTemplate<GridSquareInstr>(scene, art, "GridSquareInstr", kCellTemplateSide);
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
    piece->squareShapeImage = MakeSquareTemplate(scene, art, "ShapeSquareInstr", kTutorialCellStep, 40);
    piece->ShapeSelectedScale = {1, 1, 1};
    tray->shapeList = {piece};
    board->shapeStorage = tray;

    // What to do, in one line above the board, for each step; "well done" at the end.
    Text* hint = AddLabel(scene, area, "Hint", {0, 690}, {1000, 90}, N_("Drag the piece into the gap"), 58, false,
                          Color::Rgb(255, 255, 255));
    hint->shrinkToFit = true;
    hint->gameObject().AddComponent<TutorialHint>()->label = hint;

    // The hand travels from the tray's piece to cell 28 (row 3, column 4), which belongs to
    // the gap of every step; its fingertip is up and left of its centre.
    const Vec2 cell28{kTutorialBoardOrigin.x + 4 * kTutorialCellStep, kTutorialBoardOrigin.y + 3 * kTutorialCellStep};
    const Vec2 fingertip{40, -70};
    GameObject* handObj = MakeRect(scene, "Hand", area, cell28 + fingertip, {130, 160});
    auto* travel = handObj->AddComponent<Hand>();
    travel->from = kTutorialTraySlot + fingertip;
    travel->to = cell28 + fingertip;
    board->hand = AddImage(handObj, art.Get("hand"));

    refs.gridInstruc = board;
    refs.shapeStorageInstr = tray;
}

}  // namespace zel
