// Shakes the camera lightly whenever the player presses the screen (only where the
// scene contains one).
#pragma once

#include "engine/object.h"

namespace zel {

class CameraShake;

class ExplosionTrigger : public Behaviour<ExplosionTrigger> {
public:
    CameraShake* cameraShake = nullptr;
    void Update() override;
};

}  // namespace zel
