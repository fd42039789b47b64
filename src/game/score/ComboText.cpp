// Combo word animation: about one second from appearing to going away.
#include "game/score/ComboText.h"

namespace zel {

Routine ComboText::Play() {
    Grow({kPeakScale, kPeakScale, kPeakScale}, 0.1f);
    co_await WaitForSeconds{0.7f};
    const Vec3 w = gameObject().WorldPosition();
    scene().TweenMove(gameObject(), {w.x + 0.5f, w.y, w.z}, 1.f);
    // Going away when the shrink ends cuts the drift short.
    ShrinkAway({0.5f, 0.5f, 0.5f}, 0.3f);
}

}  // namespace zel
