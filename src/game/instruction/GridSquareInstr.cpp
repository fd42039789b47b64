// The tutorial cell's first frame, its alternative empty look, and its board.
#include "game/instruction/GridSquareInstr.h"

#include "game/instruction/GridInstruc.h"

namespace zel {

void GridSquareInstr::Start() {
    stateSelect = false;
    clearOccupied();
    // Every cell draws the whole first step, so the pattern is complete once the last
    // cell has started, whatever order they start in.
    if (GridInstruc::Ins(scene())) GridInstruc::Ins(scene())->Instruction1();
}

void GridSquareInstr::SetImage(bool SetFirstImage) {
    if (normalImages.size() < 2 || !normalImage) return;
    normalImage->sprite = SetFirstImage ? normalImages[1] : normalImages[0];
}

bool GridSquareInstr::HoverAccepted() const { return GridInstruc::Ins(scene())->CheckIsActivateHover(); }
void GridSquareInstr::RefreshPreview() const { GridInstruc::Ins(scene())->CheckIfAnyLineCanCompleted(); }

}  // namespace zel
