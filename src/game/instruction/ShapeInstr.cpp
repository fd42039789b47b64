// The tutorial piece's drop channel and the hand around a drag.
#include "game/instruction/ShapeInstr.h"

#include "game/instruction/GridInstruc.h"

namespace zel {

namespace {
void SetHand(Scene& scene, bool on) {
    const GridInstruc* board = GridInstruc::Ins(scene);
    if (board && board->hand) board->hand->gameObject().SetActive(on);
}
}  // namespace

void ShapeInstr::RequestPlacement() { GameEvents::Of(scene()).CheckIfShapeCanBePlaceInstr.Raise(); }

void ShapeInstr::WhileHeld() { SetHand(scene(), false); }

void ShapeInstr::AfterLetGo() {
    if (GridInstruc::Ins(scene()) && GridInstruc::Ins(scene())->checkInstr1) SetHand(scene(), true);
}

}  // namespace zel
