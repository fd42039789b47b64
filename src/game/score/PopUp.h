// What the four score pop-ups (score, combo number, combo word, praise word) share: a
// copy's animation starts when the copy is shown, and most end by shrinking away and
// removing the copy. Each pop-up writes its own steps in Play().
#pragma once

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace zel {

template <class Derived>
class PopUp : public Behaviour<Derived> {
public:
    void OnEnable() override { this->StartCoroutine(static_cast<Derived*>(this)->Play()); }

protected:
    void Grow(Vec3 scale, float seconds) { this->scene().TweenScale(this->gameObject(), scale, seconds); }
    // Shrinks to `scale` over `seconds`, then the copy is gone.
    void ShrinkAway(Vec3 scale, float seconds) {
        Scene& s = this->scene();
        GameObject& self = this->gameObject();
        s.TweenScale(self, scale, seconds).OnComplete([&s, &self] { s.Destroy(&self); });
    }
};

}  // namespace zel
