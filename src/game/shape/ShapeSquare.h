// One square of a piece: an image and a trigger box that the board cells detect.
#pragma once

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class ShapeSquare : public Behaviour<ShapeSquare> {
public:
    Image* occupiedImage = nullptr;
    // Drawn over the square in the high-contrast look while its piece sits over the place
    // it would land (engine/ui.h): the piece then covers its landing place on the board
    // and must not pass for placed blocks.
    const Sprite* previewFrame = nullptr;

    void ActivateShape();
    void DeactivateShape();
    void RemapReferences(const CloneMap& m) override { m(occupiedImage); }
};

}  // namespace zel
