// Shakes the camera's object for a while: the boards use it when a combo streak
// reaches three clears.
#pragma once

#include "engine/object.h"
#include "engine/random.h"
#include "engine/routine.h"

namespace zel {

class CameraShake : public Behaviour<CameraShake> {
public:
    // A routine for the caller to start on its own object; it moves this object around
    // the local origin, keeping its depth, and puts it back where it was at the end.
    Routine Shake(float duration, float magnitude);

private:
    // Its own generator: how many frames a shake lasts depends on the frame rate, and the
    // pieces dealt later must not, or a replay or a continued game would deal others.
    Random random_{0x5EAC0u};
};

}  // namespace zel
