// The shake routine: one random offset per frame for `duration` seconds of frame time.
#include "game/common/CameraShake.h"

#include "engine/random.h"
#include "engine/scene.h"

namespace zel {

Routine CameraShake::Shake(float duration, float magnitude) {
    GameObject& target = gameObject();
    Scene& s = scene();
    if (s.view().reducedMotion) co_return;  // a player who asked for less motion keeps a still camera
    const Vec3 original = target.transform.localPosition;
    float elapsed = 0;
    while (elapsed < duration) {
        const float x = random_.Range(-1.f, 1.f);
        const float y = random_.Range(-1.f, 1.f);
        target.transform.localPosition = {x * magnitude, y * magnitude, original.z};
        elapsed += s.time().deltaTime;
        co_await NextFrame{};
    }
    target.transform.localPosition = original;
}

}  // namespace zel
