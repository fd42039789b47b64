// Tray dealing and refill. A refilled slot keeps its drawn shape when it fits; otherwise
// slot k walks the catalogue and takes the (k + 1)-th fitting entry, so the three slots
// of a cramped board don't all fall back to the same first fitting shape.
#include "game/shape/ShapeStorage.h"

#include "engine/random.h"
#include "engine/scene.h"
#include "game/grid/Grid.h"
#include "game/record/GameKeeper.h"
#include "game/shape/Shape.h"

namespace zel {

void ShapeStorage::Draw(int& shapeIndex, int& colourIndex) {
    Random& random = *scene().services().random;
    shapeIndex = random.Range(0, static_cast<int>(shapeData.size()));
    colourIndex = random.Range(0, static_cast<int>(spriteList.size()));
}

void ShapeStorage::Start() {
    FillSpriteList(spriteList);
    if (keeper) keeper->NewGame(false);
    for (Shape* piece : shapeList) {
        if (piece->spawn) piece->spawn->Emit(20);
        int shapeIndex = 0, colourIndex = 0;
        Draw(shapeIndex, colourIndex);
        piece->CreateShape(shapeData[static_cast<std::size_t>(shapeIndex)], spriteList[static_cast<std::size_t>(colourIndex)]);
    }
}

void ShapeStorage::RequestNewShape() {
    int k = 1;
    for (Shape* piece : shapeList) RefillSlot(*piece, k++);
}

void ShapeStorage::RefillSlot(Shape& piece, int k) {
    if (piece.spawn) piece.spawn->Emit(20);
    int shapeIndex = 0, colourIndex = 0;
    Draw(shapeIndex, colourIndex);
    const Sprite* colour = spriteList[static_cast<std::size_t>(colourIndex)];
    piece.RequesNewShape(shapeData[static_cast<std::size_t>(shapeIndex)], colour);
    if (Grid::Ins->CheckSpawnShape(&piece)) return;

    // Past the end of the walk the slot keeps the last entry, fitting or not.
    int fitting = 0;
    for (const ShapeData& entry : shapeData) {
        piece.RequesNewShape(entry, colour);
        if (!Grid::Ins->CheckSpawnShape(&piece)) continue;
        if (fitting == k) return;
        ++fitting;
    }
}

}  // namespace zel
