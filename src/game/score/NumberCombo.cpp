// Combo number animation. The score pop-up it spawns reads the streak's points when it
// is spawned, so a clear made in the meantime shows its own points.
#include "game/score/NumberCombo.h"

#include "engine/scene.h"
#include "game/score/ScoreManager.h"

namespace zel {

Routine NumberCombo::Play() {
    GameObject& self = gameObject();
    Scene& s = scene();
    Grow({kPeakScale, kPeakScale, kPeakScale}, 0.1f);
    co_await WaitForSeconds{0.7f};
    Vec3 end = self.transform.localPosition;
    end.x -= 80;
    const Vec3 w = self.WorldPosition();
    s.TweenMove(self, {w.x - 0.6f, w.y, w.z}, 0.5f);
    s.TweenScale(self, {0.5f, 0.5f, 0.5f}, 0.3f);
    co_await WaitForSeconds{0.3f};
    end.x -= 50;
    if (ScoreManager::Ins(scene())) ScoreManager::Ins(scene())->ShowScoreTextPro(ScoreManager::Ins(scene())->scoreCombo, end);
    s.Destroy(&self);
}

}  // namespace zel
