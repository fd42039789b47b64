// The trophy's wobble: tilt left, right, left, right while swelling and shrinking, then upright.
#include "game/ranking/cup.h"

#include "engine/scene.h"

namespace zel {

namespace {
constexpr float kLeft = 10, kRight = -10, kBase = 0;
constexpr float kTurn = 0.1f;
}  // namespace

// Start runs once, the first time the trophy is shown, so showing it again later does not
// bring the first wobble back.
void cup::Start() { StartCoroutine(Wobble()); }

void cup::Update() {
    time += scene().time().deltaTime;
    if (time >= 30) {
        StartCoroutine(Wobble());
        time = 0;
    }
}

Routine cup::Wobble() {
    Scene& s = scene();
    GameObject& o = gameObject();
    s.TweenRotateZ(o, kLeft, kTurn);
    s.TweenScale(o, {1.1f, 1.1f, 1.1f}, 0.6f);
    co_await WaitForSeconds{0.2f};
    s.TweenRotateZ(o, kRight, kTurn);
    co_await WaitForSeconds{0.2f};
    s.TweenRotateZ(o, kLeft, kTurn);
    co_await WaitForSeconds{0.2f};
    s.TweenRotateZ(o, kRight, kTurn);
    s.TweenScale(o, {1, 1, 1}, 0.1f);
    co_await WaitForSeconds{0.1f};
    s.TweenRotateZ(o, kBase, kTurn);
}

}  // namespace zel
