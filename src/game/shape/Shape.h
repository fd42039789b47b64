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
    // While held over the board where it would not be placed, the piece looks faded, so
    // "it won't go there" is seen before the drop; over a place that takes it the cells
    // show where it will land.
    // There the piece itself covers the cells, so in high contrast it is framed as they are.
    void LateUpdate() override;
    bool looksRefused() const { return refusedLook_; }
    bool looksLanding() const { return landingLook_; }

protected:
    void RequestPlacement() override;

private:
    void ShowRefused(bool on);
    void ShowLanding(bool on);
    bool refusedLook_ = false;
    bool landingLook_ = false;
};

}  // namespace zel
