// The main tray's three slots and how they are dealt: the first fill of a launch draws a
// shape and a colour per slot; a refill keeps a drawn shape that fits the board and
// otherwise lets slot k take the (k + 1)-th fitting shape of the catalogue, so the three
// slots of a cramped board don't all fall back to the same first fitting shape.
#pragma once

#include <array>
#include <vector>

#include "engine/random.h"
#include "game/rules/PieceShape.h"

namespace zel {

struct TraySlot {
    PieceShape shape;
    int colour = 0;        // palette index 0-7
    bool waiting = false;  // at home with its squares showing: not yet placed
    int entry = -1;        // the catalogue entry it was dealt, -1 when set by hand
};

using Tray = std::array<TraySlot, 3>;

constexpr int kPaletteSize = 8;

// Two draws per slot, shape then colour, in slot order. No fit test.
void DealTray(Tray& tray, const std::vector<PieceShape>& catalogue, Random& random);
// Refills all three slots against the board as it is now (before any clear).
void RefillTray(Tray& tray, CellMask occupied, const std::vector<PieceShape>& catalogue, Random& random);
// Whether some waiting piece fits anywhere.
bool AnyWaitingFits(const Tray& tray, CellMask occupied);
int WaitingCount(const Tray& tray);

}  // namespace zel
