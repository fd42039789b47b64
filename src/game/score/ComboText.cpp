// Combo word animation: about one second from appearing to going away.
#include "game/score/ComboText.h"

#include "engine/scene.h"

namespace zel {

void ComboText::OnEnable() { StartCoroutine(Play()); }

Routine ComboText::Play() {
    GameObject& self = gameObject();
    Scene& s = scene();
    s.TweenScale(self, {1.3f, 1.3f, 1.3f}, 0.1f);
    co_await WaitForSeconds{0.7f};
    const Vec3 w = self.WorldPosition();
    s.TweenMove(self, {w.x + 0.5f, w.y, w.z}, 1.f);
    // Going away when the shrink ends cuts the drift short.
    s.TweenScale(self, {0.5f, 0.5f, 0.5f}, 0.3f).OnComplete([&s, &self] { s.Destroy(&self); });
}

}  // namespace zel
