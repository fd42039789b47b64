// A piece of the main tray: shows a shape definition as coloured squares, follows the
// player's finger while held, and asks the board to place it when let go. The board
// answers through the hub: go home, or hide after placement.
#pragma once

#include "engine/particles.h"
#include "game/shape/PieceBase.h"

namespace zel {

class Shape : public PieceBase<Shape> {
public:
    ParticleSystem* spawn = nullptr;  // the burst the tray plays when it deals this piece

    void RemapReferences(const CloneMap& m) override { m(spawn); }

protected:
    void RequestPlacement() override;
};

}  // namespace zel
