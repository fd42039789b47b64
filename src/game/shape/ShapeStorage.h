// The main tray: three piece slots, the shape catalogue and the colour palette. Deals
// three pieces at start, refills all three on request preferring shapes that fit, and
// tells the board which piece the player holds.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/shape/ShapeData.h"

namespace zel {

class Shape;

class ShapeStorage : public Behaviour<ShapeStorage> {
public:
    std::vector<ShapeData> shapeData;  // the catalogue
    std::vector<Shape*> shapeList;     // the slots, in slot order
    std::vector<const Sprite*> spriteList;
    const Sprite* red = nullptr;
    const Sprite* green = nullptr;
    const Sprite* blue = nullptr;
    const Sprite* yellow = nullptr;
    const Sprite* purple = nullptr;
    const Sprite* orange = nullptr;
    const Sprite* pink = nullptr;
    const Sprite* jade = nullptr;

    // The piece away from home that still shows squares: the one held or just dropped.
    Shape* GetCurrentSelectedShape() const;
    void RequestNewShape();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Draw(int& shapeIndex, int& colourIndex);
    void RefillSlot(Shape& piece, int k);
};

}  // namespace zel
