// Dealing and refilling the main tray, with the exact draws of the shared generator.
#include "game/rules/Tray.h"

namespace zel {

namespace {

// Fills the tray from the shared generator and answers whether the waiting pieces can still be
// placed. DealTray and RefillTray both go through Draw, whose shape-then-colour order must hold
// for a replay to reproduce the same tray. RefillTray also tests each drawn shape against the
// board and, if it doesn't fit, walks the catalogue without drawing again, keeping the drawn
// colour.
void Draw(const std::vector<PieceShape>& catalogue, Random& random, int& shape, int& colour) {
    shape = random.Range(0, static_cast<int>(catalogue.size()));
    colour = random.Range(0, kPaletteSize);
}

}  // namespace

void DealTray(Tray& tray, const std::vector<PieceShape>& catalogue, Random& random) {
    if (catalogue.empty()) return;
    for (TraySlot& slot : tray) {
        int shape = 0, colour = 0;
        Draw(catalogue, random, shape, colour);
        slot = {catalogue[static_cast<std::size_t>(shape)], colour, true, shape};
    }
}

void RefillTray(Tray& tray, CellMask occupied, const std::vector<PieceShape>& catalogue, Random& random) {
    if (catalogue.empty()) return;
    int k = 1;
    for (TraySlot& slot : tray) {
        int shape = 0, colour = 0;
        Draw(catalogue, random, shape, colour);
        slot = {catalogue[static_cast<std::size_t>(shape)], colour, true, shape};
        if (!slot.shape.FitsSomewhere(occupied)) {
            // Past the end of the walk the slot keeps the last entry, fitting or not.
            int fitting = 0;
            for (std::size_t e = 0; e < catalogue.size(); ++e) {
                slot.shape = catalogue[e];
                slot.entry = static_cast<int>(e);
                if (!slot.shape.FitsSomewhere(occupied)) continue;
                // `fitting` counts the fitting entries already passed. If only entries 2, 5 and 9
                // fit, the first slot (k = 1) passes 2 and stops at 5, and the second stops at 9.
                if (fitting == k) break;
                ++fitting;
            }
        }
        ++k;
    }
}

// Also false when no slot is waiting, so an emptied tray needs its refill before this can mean the
// game is over.
bool AnyWaitingFits(const Tray& tray, CellMask occupied) {
    for (const TraySlot& slot : tray)
        if (slot.waiting && slot.shape.FitsSomewhere(occupied)) return true;
    return false;
}

int WaitingCount(const Tray& tray) {
    int n = 0;
    for (const TraySlot& slot : tray) n += slot.waiting ? 1 : 0;
    return n;
}

}  // namespace zel
