// A gentle up-and-down motion for a pointer or badge: while its object is shown it tweens
// between its rest place and `lift` above it, and it is back at rest whenever hidden.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace zel {

class Bob : public Behaviour<Bob> {
public:
    Vec2 lift{0, 30};
    float halfPeriod = 0.45f;  // seconds from rest to the top

    void OnEnable() override {
        rest_ = transform().localPosition;
        StartCoroutine(Run());
    }
    void OnDisable() override {
        if (auto* t = scene().FindTween(tween_)) t->dead = true;  // tweens outlive a hidden object
        transform().localPosition = rest_;
    }

private:
    Routine Run() {
        for (;;) {
            tween_ = scene().TweenLocalMove(gameObject(), {rest_.x + lift.x, rest_.y + lift.y, rest_.z}, halfPeriod).id();
            co_await WaitForSeconds{halfPeriod};
            tween_ = scene().TweenLocalMove(gameObject(), rest_, halfPeriod).id();
            co_await WaitForSeconds{halfPeriod};
        }
    }
    Vec3 rest_{};
    std::uint64_t tween_ = 0;
};

}  // namespace zel
