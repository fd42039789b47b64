// The main tray: three piece slots, the shape catalogue and the colour palette. Deals
// three pieces at start, refills all three on request preferring shapes that fit, and
// tells the board which piece the player holds.
#pragma once

#include "game/rules/Tray.h"
#include "game/shape/Shape.h"
#include "game/shape/TrayBase.h"

namespace zel {

class GameKeeper;

class ShapeStorage : public TrayBase<ShapeStorage, Shape> {
public:
    GameKeeper* keeper = nullptr;  // told before the first deal, which starts a game

    void RequestNewShape() override;
    void Start() override;

private:
    // Shows what the rules dealt: each piece rebuilt with its slot's entry and colour.
    void Show(const Tray& tray, bool fromHome);
};

}  // namespace zel
