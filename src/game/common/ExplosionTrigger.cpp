// A press of the primary pointer starts a short, light shake.
#include "game/common/ExplosionTrigger.h"

#include "engine/scene.h"
#include "game/common/CameraShake.h"

namespace zel {

void ExplosionTrigger::Update() {
    if (cameraShake && scene().input().pointerDownThisFrame) StartCoroutine(cameraShake->Shake(0.15f, 0.4f));
}

}  // namespace zel
