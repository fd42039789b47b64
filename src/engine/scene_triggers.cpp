// The scene's trigger boxes (physics.h): the fixed step that finds the overlapping pairs and
// reports them, and the extra steps around input that keep the reports where things are.
#include "engine/scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics.h"

namespace zel {

void Scene::ColliderGone(BoxCollider2D& c, bool destroyed) {
    if (!destroyed) return;  // a disabled box ends its contacts at the next step
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    // The box is going away now: tell the other side at once.
    std::vector<std::pair<BoxCollider2D*, BoxCollider2D*>> ended;
    for (const Contact& k : contacts_)
        if (k.a == &c || k.b == &c) ended.push_back({k.a, k.b});
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [&](const Contact& k) { return k.a == &c || k.b == &c; }),
                    contacts_.end());
    if (tearingDown_) return;
    for (auto& [a, b] : ended) {
        BoxCollider2D* other = a == &c ? b : a;
        GameObject& go = other->gameObject();
        for (std::size_t i = 0; i < go.components_.size(); ++i)
            if (go.components_[i]->isActiveAndEnabled()) go.components_[i]->OnTriggerExit2D(c);
    }
}

void Scene::SyncTriggers() {
    // A box that started overlapping was told so before the rest of its step's starts
    // were known; one more step lets every pair report against the settled set.
    if (PhysicsStep()) PhysicsStep();
}

bool Scene::PhysicsStep() {
    ++physicsPass_;
    live_.resize(colliders_.size());
    std::size_t n = 0, moved = 0;
    for (BoxCollider2D* c : colliders_) {
        BoxCollider2D::StepSeen& seen = c->seen_;
        const bool wasLive = seen.live;
        seen.live = false;
        if (!c->isActiveAndEnabled()) continue;
        // Only a box whose placement, size or offset changed is measured again, with the
        // same arithmetic as ever, so a kept box is the very box a new measure would give.
        const std::uint64_t stamp = c->object_->PlacementStamp(physicsPass_);
        bool changed = !wasLive || seen.isStatic != c->isStatic;
        if (stamp != seen.stamp || std::memcmp(&seen.size, &c->size, sizeof c->size) != 0 ||
            std::memcmp(&seen.offset, &c->offset, sizeof c->offset) != 0) {
            float b[4];
            c->WorldBounds(b[0], b[1], b[2], b[3]);
            if (std::memcmp(b, seen.bounds, sizeof b) != 0) changed = true;
            std::memcpy(seen.bounds, b, sizeof b);
            seen.stamp = stamp, seen.size = c->size, seen.offset = c->offset;
            // A box with no finite extent overlaps nothing (and would upset the sweep below).
            seen.finite = std::isfinite(b[0]) && std::isfinite(b[1]) && std::isfinite(b[2]) && std::isfinite(b[3]);
        }
        if (!seen.finite) continue;
        seen.live = true;
        seen.moved = changed;
        seen.isStatic = c->isStatic;
        moved += changed;
        live_[n++] = {c, seen.bounds[0], seen.bounds[1], seen.bounds[2], seen.bounds[3]};
    }
    live_.resize(n);
    touching_.clear();
    auto touch = [this](const LiveBox& a, const LiveBox& b) {
        const bool aFirst = a.c->serial_ < b.c->serial_;
        BoxCollider2D* lo = aFirst ? a.c : b.c;
        BoxCollider2D* hi = aFirst ? b.c : a.c;
        touching_.push_back({lo->serial_, hi->serial_, lo, hi});
    };
    if (moved * 4 > n) {
        // Most boxes are new (a scene just built): sweep along x, boxes sorted by their left
        // edge, each tested only against the ones that start before it ends.
        std::sort(live_.begin(), live_.end(), [](const LiveBox& a, const LiveBox& b) { return a.x0 < b.x0; });
        for (std::size_t i = 0; i < n; ++i) {
            const LiveBox& a = live_[i];
            for (std::size_t j = i + 1; j < n && live_[j].x0 < a.x1; ++j) {
                const LiveBox& b = live_[j];
                if (a.c->isStatic && b.c->isStatic) continue;
                if (b.x0 < a.x1 && a.x0 < b.x1 && a.y0 < b.y1 && b.y0 < a.y1) touch(a, b);
            }
        }
    } else {
        // Two boxes that both kept their places still touch exactly when they touched in the
        // last step; only the boxes that moved (a dragged piece) are tested against the rest.
        for (const Contact& k : contacts_)
            if (k.a->seen_.live && k.b->seen_.live && !k.a->seen_.moved && !k.b->seen_.moved) touching_.push_back(k);
        for (std::size_t i = 0; moved > 0 && i < n; ++i) {
            const LiveBox& a = live_[i];
            if (!a.c->seen_.moved) continue;
            for (std::size_t j = 0; j < n; ++j) {
                const LiveBox& b = live_[j];
                if (!(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)) continue;
                // A pair of two moved boxes is found once, from its first box.
                if (j == i || (j < i && b.c->seen_.moved) || (a.c->isStatic && b.c->isStatic)) continue;
                touch(a, b);
            }
        }
    }
    std::sort(touching_.begin(), touching_.end());
    // Both lists are sorted: one merge sorts the pairs into ended, started and kept. The
    // lists borrow the scene's scratch memory for the step and give it back at its end.
    std::vector<std::pair<BoxCollider2D*, BoxCollider2D*>> exits, enters, stays;
    exits.swap(exitsScratch_), enters.swap(entersScratch_), stays.swap(staysScratch_);
    exits.clear(), enters.clear(), stays.clear();
    std::size_t i = 0, j = 0;
    while (i < contacts_.size() || j < touching_.size()) {
        if (j == touching_.size() || (i < contacts_.size() && contacts_[i] < touching_[j])) {
            exits.push_back({contacts_[i].a, contacts_[i].b});
            ++i;
        } else if (i == contacts_.size() || touching_[j] < contacts_[i]) {
            enters.push_back({touching_[j].a, touching_[j].b});
            ++j;
        } else {
            stays.push_back({touching_[j].a, touching_[j].b});
            ++i, ++j;
        }
    }
    contacts_.swap(touching_);

    auto deliver = [](BoxCollider2D* self, BoxCollider2D* other, int kind) {
        GameObject& go = self->gameObject();
        for (std::size_t i = 0; i < go.components_.size(); ++i) {
            Component& c = *go.components_[i];
            if (!c.isActiveAndEnabled()) continue;
            if (kind == 0) c.OnTriggerExit2D(*other);
            else if (kind == 1) c.OnTriggerEnter2D(*other);
            else c.OnTriggerStay2D(*other);
        }
    };
    for (auto& [a, b] : exits) deliver(a, b, 0), deliver(b, a, 0);
    for (auto& [a, b] : enters) deliver(a, b, 1), deliver(b, a, 1);
    for (auto& [a, b] : stays) deliver(a, b, 2), deliver(b, a, 2);
    const bool started = !enters.empty();
    exits.swap(exitsScratch_), enters.swap(entersScratch_), stays.swap(staysScratch_);
    return started;
}

}  // namespace zel
