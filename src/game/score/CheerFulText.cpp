// Praise word animation: about 1.1 seconds from appearing to going away.
#include "game/score/CheerFulText.h"

#include "engine/scene.h"

namespace zel {

void CheerFulText::OnEnable() { StartCoroutine(Play()); }

Routine CheerFulText::Play() {
    GameObject& self = gameObject();
    Scene& s = scene();
    s.TweenScale(self, {0.7f, 0.7f, 0.8f}, 0.3f);
    co_await WaitForSeconds{0.8f};
    s.TweenScale(self, {0.3f, 0.3f, 0.3f}, 0.3f).OnComplete([&s, &self] { s.Destroy(&self); });
}

}  // namespace zel
