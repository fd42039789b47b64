// Shakes the camera's object for a while: the boards use it when a combo streak
// reaches three clears.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"

namespace zel {

class CameraShake : public Behaviour<CameraShake> {
public:
    // A routine for the caller to start on its own object; it moves this object around
    // the local origin, keeping its depth, and puts it back where it was at the end.
    Routine Shake(float duration, float magnitude);
};

}  // namespace zel
