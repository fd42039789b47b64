// The hand's journey is a loop of tweens owned by its object, so hiding the hand ends it.
#include "game/instruction/Hand.h"

#include "engine/scene.h"

namespace zel {

void Hand::OnEnable() { StartCoroutine(Travel()); }

void Hand::OnDisable() {
    if (auto* t = scene().FindTween(tween_)) t->dead = true;  // tweens outlive a hidden object
    transform().localPosition = {to.x, to.y, transform().localPosition.z};
}

Routine Hand::Travel() {
    for (;;) {
        const float z = transform().localPosition.z;
        transform().localPosition = {from.x, from.y, z};
        co_await WaitForSeconds{restSeconds};
        tween_ = scene().TweenLocalMove(gameObject(), {to.x, to.y, z}, travelSeconds).id();
        co_await WaitForSeconds{travelSeconds + restSeconds};
    }
}

}  // namespace zel
