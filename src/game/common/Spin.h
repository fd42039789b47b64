// Turns its object steadily while shown: the look of a picture that says "working on it".
#pragma once

#include "engine/object.h"
#include "engine/scene.h"

namespace zel {

class Spin : public Behaviour<Spin> {
public:
    float degreesPerSecond = -300;  // clockwise
    void Update() override {
        float r = transform().rotationZ + degreesPerSecond * scene().time().deltaTime;
        if (r <= -360 || r >= 360) r = 0;
        transform().rotationZ = r;
    }
};

}  // namespace zel
