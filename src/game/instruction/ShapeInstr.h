// The tutorial's draggable piece: a main-game piece that reports its drop on the
// tutorial channel and hides the pointing hand while it is held.
#pragma once

#include "game/shape/PieceBase.h"

namespace zel {

class ShapeInstr : public PieceBase<ShapeInstr> {
protected:
    void RequestPlacement() override;
    void WhileHeld() override;
    // The hand comes back unless the drop has just finished the step.
    void AfterLetGo() override;
};

}  // namespace zel
