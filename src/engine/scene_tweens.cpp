// The scene's tweens (tween.h): the handles the game keeps and the running list advanced in
// step 7 of a frame.
#include "engine/scene.h"

#include <algorithm>
#include <cmath>

namespace zel {

// A tween is stored by value in tweens_ and addressed by id through TweenRef, because the list
// moves its elements when it grows or is cleaned up. The Tween functions record the target's
// current value as the start, RunTweens advances each entry by the frame's deltaTime, and
// ApplyTween writes the eased value to the target. Finished or orphaned entries are marked dead
// and erased at the end of the pass.
float EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }

TweenRef& TweenRef::OnComplete(std::function<void()> callback) {
    // Once the tween has finished or its target is gone, the callback is dropped without being
    // called.
    if (auto* t = scene_->FindTween(id_)) t->onComplete = std::move(callback);
    return *this;
}

TweenState* Scene::FindTween(std::uint64_t id) {
    for (auto& t : tweens_)
        if (t.id == id && !t.dead) return &t;
    return nullptr;
}

bool Scene::HasRunningTweens() const {
    for (auto& t : tweens_)
        if (!t.dead) return true;
    return false;
}

TweenRef Scene::AddTween(GameObject& target, TweenKind kind, Vec3 from, Vec3 to, float duration) {
    TweenState t;
    t.id = nextTween_++;
    t.target = &target;
    t.kind = kind;
    t.from = from;
    t.to = to;
    t.duration = duration;
    tweens_.push_back(std::move(t));
    return TweenRef(this, tweens_.back().id);
}

TweenRef Scene::TweenMove(GameObject& target, Vec3 worldTo, float duration) {
    return AddTween(target, TweenKind::MoveWorld, target.WorldPosition(), worldTo, duration);
}
TweenRef Scene::TweenLocalMove(GameObject& target, Vec3 localTo, float duration) {
    return AddTween(target, TweenKind::MoveLocal, target.transform.localPosition, localTo, duration);
}
TweenRef Scene::TweenScale(GameObject& target, Vec3 to, float duration) {
    return AddTween(target, TweenKind::Scale, target.transform.localScale, to, duration);
}
TweenRef Scene::TweenRotateZ(GameObject& target, float degreesTo, float duration) {
    const float from = target.transform.rotationZ;
    // The shortest way round.
    const float delta = std::fmod(std::fmod(degreesTo - from, 360.f) + 540.f, 360.f) - 180.f;
    // Adding 540 keeps the outer fmod's input positive, so delta lies from -180 up to but not
    // including 180. From 350 to 10: -340 + 540 = 200, less 180 is 20, so the tween runs to 370
    // instead of back through 340 degrees.
    return AddTween(target, TweenKind::RotateZ, {0, 0, from}, {0, 0, from + delta}, duration);
}

void Scene::ApplyTween(TweenState& t, float k) {
    // Fast at first, then slowing: at half the time k is 0.5 and e is already 0.75.
    const float e = EaseOutQuad(k);
    const Vec3 v{Lerp(t.from.x, t.to.x, e), Lerp(t.from.y, t.to.y, e), Lerp(t.from.z, t.to.z, e)};
    switch (t.kind) {
        case TweenKind::MoveWorld: t.target->SetWorldPosition(v); break;
        case TweenKind::MoveLocal: t.target->transform.localPosition = v; break;
        case TweenKind::Scale: t.target->transform.localScale = v; break;
        case TweenKind::RotateZ: t.target->transform.rotationZ = v.z; break;
    }
}

void Scene::RunTweens() {
    const std::size_t n = tweens_.size();
    // Tweens added by a callback lie past n and start next time. Entries are indexed afresh
    // because such an addition may reallocate the list.
    for (std::size_t i = 0; i < n && i < tweens_.size(); ++i) {
        if (tweens_[i].dead) continue;
        // A target awaiting destruction ends its tween without the completion callback.
        if (tweens_[i].target->pendingDestroy_) {
            tweens_[i].dead = true;
            continue;
        }
        tweens_[i].elapsed += time_.deltaTime;
        // A zero or negative duration finishes on the first pass and avoids the division.
        const float k = tweens_[i].duration <= 0 ? 1.f : std::min(1.f, tweens_[i].elapsed / tweens_[i].duration);
        if (view_.reducedMotion && tweens_[i].kind == TweenKind::Scale) {
            // No growing or shrinking on screen: a tween that grows jumps to its size at
            // once, one that shrinks keeps the size until it ends (its object usually
            // goes away then). The completion still comes after the full duration.
            const Vec3 from = tweens_[i].from, to = tweens_[i].to;
            // Sizes are compared by x and y only; an equal size counts as growing.
            const bool grows = to.x * to.x + to.y * to.y >= from.x * from.x + from.y * from.y;
            if (grows || k >= 1.f) ApplyTween(tweens_[i], 1.f);
        } else {
            ApplyTween(tweens_[i], k);
        }
        if (k >= 1.f) {
            tweens_[i].dead = true;
            // Moved out before the call, since the callback may add a tween and so move the entry
            // that held it.
            auto done = std::move(tweens_[i].onComplete);
            if (done) done();
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenState& t) { return t.dead; }),
                  tweens_.end());
}

}  // namespace zel
