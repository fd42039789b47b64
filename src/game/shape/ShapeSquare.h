// One square of a piece: an image and a trigger box that the board cells detect.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class ShapeSquare : public Behaviour<ShapeSquare> {
public:
    Image* occupiedImage = nullptr;

    void ActivateShape();
    void DeactivateShape();
    void RemapReferences(const CloneMap& m) override { m(occupiedImage); }
};

}  // namespace zel
