// Tray dealing and refill as the rules deal them (game/rules/Tray.h): the pieces show the
// shapes and colours drawn, from home.
#include "game/shape/ShapeStorage.h"

#include "engine/random.h"
#include "game/rules/PieceShape.h"
#include "engine/scene.h"
#include "game/grid/Grid.h"
#include "game/record/GameKeeper.h"
#include "game/shape/Shape.h"

namespace zel {

// The palette is filled first because Show returns without dealing when spriteList is empty.
void ShapeStorage::Start() {
    FillSpriteList(spriteList);
    if (keeper) keeper->NewGame(false);
    Tray tray{};
    DealTray(tray, ToPieceShapes(shapeData), *scene().services().random);
    Show(tray, false);
}

void ShapeStorage::RequestNewShape() {
    Tray tray{};
    // The refill takes the board's occupied cells into account; without a grid it gets 0.
    RefillTray(tray, Grid::Ins(scene()) ? Grid::Ins(scene())->Occupied() : 0, ToPieceShapes(shapeData), *scene().services().random);
    Show(tray, true);
}

void ShapeStorage::Show(const Tray& tray, bool fromHome) {
    // Also keeps the remainder below from dividing by zero.
    if (shapeData.empty() || spriteList.empty()) return;
    for (std::size_t k = 0; k < shapeList.size() && k < tray.size(); ++k) {
        Shape& piece = *shapeList[k];
        if (piece.spawn) piece.spawn->Emit(20);
        // `entry` indexes the same shapeData list the draw was made from, so its order must not
        // change in between.
        const ShapeData& shape = shapeData[static_cast<std::size_t>(tray[k].entry)];
        // Colours wrap round the palette: with 8 sprites, 9 gives sprite 1.
        const Sprite* colour = spriteList[static_cast<std::size_t>(tray[k].colour) % spriteList.size()];
        // A placed piece is hidden where it was dropped, so a refill must bring it home first.
        if (fromHome) piece.RequesNewShape(shape, colour);
        else piece.CreateShape(shape, colour);
    }
}

}  // namespace zel
