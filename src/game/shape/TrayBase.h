// What the main tray and the tutorial tray share: their shape list, piece slots and
// colour palette, the answer to "which piece is held", and listening for refill requests
// while shown. How a tray deals is its own.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/events/GameEvents.h"
#include "game/shape/Palette.h"
#include "game/shape/ShapeData.h"

namespace zel {

template <class Derived, class Piece>
class TrayBase : public Behaviour<Derived>, public PaletteColours {
public:
    std::vector<ShapeData> shapeData;  // the shapes it deals from
    std::vector<Piece*> shapeList;     // the slots, in slot order
    std::vector<const Sprite*> spriteList;

    // The piece away from home that still shows squares: the one held or just dropped.
    Piece* GetCurrentSelectedShape() const {
        for (Piece* piece : shapeList)
            if (!piece->IsOnStartPosition() && piece->IsAnyOfShapeSquareActive()) return piece;
        return nullptr;
    }
    virtual void RequestNewShape() = 0;

    void OnEnable() override { GameEvents::Of(this->scene()).RequestNewShape.Subscribe(this, &TrayBase::RequestNewShape); }
    void OnDisable() override { GameEvents::Of(this->scene()).RequestNewShape.Unsubscribe(this, &TrayBase::RequestNewShape); }
};

}  // namespace zel
