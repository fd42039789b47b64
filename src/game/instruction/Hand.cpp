// The hand's journey is a routine owned by its object, so hiding the hand ends it. It eases
// out from the piece to the gap as a tween would, but places the hand only every
// stepSeconds, from the time gone by since it set off.
#include "game/instruction/Hand.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/tween.h"

namespace zel {

void Hand::OnEnable() { StartCoroutine(Travel()); }

void Hand::OnDisable() { transform().localPosition = {to.x, to.y, transform().localPosition.z}; }

Routine Hand::Travel() {
    for (;;) {
        const float z = transform().localPosition.z;
        transform().localPosition = {from.x, from.y, z};
        co_await WaitForSeconds{restSeconds};
        const double start = scene().time().time;
        for (;;) {
            co_await WaitForSeconds{stepSeconds};
            const float gone = static_cast<float>(scene().time().time - start);
            const float k = travelSeconds <= 0 ? 1.f : std::min(1.f, gone / travelSeconds);
            const float e = EaseOutQuad(k);
            transform().localPosition = {from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e, z};
            if (k >= 1) break;
        }
        co_await WaitForSeconds{restSeconds};
    }
}

}  // namespace zel
