// Trigger overlaps: finds the overlapping boxes at each physics step and reports the pairs
// that began and ended, after the step.
#include "engine/physics.h"

#include <cmath>

#include "engine/scene.h"

namespace zel {

void BoxCollider2D::WorldBounds(float& xMin, float& yMin, float& xMax, float& yMax) const {
    const GameObject& o = gameObject();
    const Affine2 m = o.WorldMatrix();
    const Vec2 c = m.Apply(offset);
    const Vec2 s = o.LossyScale();
    const float hw = std::fabs(size.x * s.x) * 0.5f, hh = std::fabs(size.y * s.y) * 0.5f;
    xMin = c.x - hw, xMax = c.x + hw, yMin = c.y - hh, yMax = c.y + hh;
}

void BoxCollider2D::Awake() {
    Scene& s = scene();
    serial_ = s.nextColliderSerial_++;
    seen_ = {};
    s.colliders_.push_back(this);
}

void BoxCollider2D::OnDisable() { scene().ColliderGone(*this, false); }
void BoxCollider2D::OnDestroy() { scene().ColliderGone(*this, true); }

}  // namespace zel
