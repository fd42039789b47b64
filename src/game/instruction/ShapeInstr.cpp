// The tutorial piece's drop channel and the hand around a drag.
#include "game/instruction/ShapeInstr.h"

#include "game/instruction/GridInstruc.h"

namespace zel {

namespace {
void SetHand(bool on) {
    if (GridInstruc::Ins && GridInstruc::Ins->hand) GridInstruc::Ins->hand->gameObject().SetActive(on);
}
}  // namespace

void ShapeInstr::RequestPlacement() { GameEvents::CheckIfShapeCanBePlaceInstr.Raise(); }

void ShapeInstr::WhileHeld() { SetHand(false); }

void ShapeInstr::AfterLetGo() {
    if (GridInstruc::Ins && GridInstruc::Ins->checkInstr1) SetHand(true);
}

}  // namespace zel
