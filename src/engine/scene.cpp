// The scene's frame loop: pointer, text and focus events, updates, timed routines, tweens,
// physics steps, and object creation and destruction at the frame's edges.
#include "engine/scene.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <cstring>

#include "engine/calendar.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/ui.h"

namespace zel {

Scene::Scene(Services services)
    : services_(services), notifications_(services_.notifications ? services_.notifications : &ownQueue_) {}

Scene::~Scene() {
    tearingDown_ = true;
    while (!roots_.empty()) DestroyNow(*roots_.back());
    templates_.clear();
    tweens_.clear();
    // What the game kept beside its objects goes last, newest first.
    while (!locals_.empty()) locals_.pop_back();
}

// ---- building -------------------------------------------------------------------------

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, name);
    GameObject* raw = o.get();
    raw->parent_ = parent;
    raw->template_ = parent && parent->template_;
    if (!raw->template_) raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    if (parent)
        parent->children_.push_back(std::move(o));
    else
        roots_.push_back(std::move(o));
    return raw;
}

GameObject* Scene::CreateTemplate(const std::string& name) {
    auto o = std::make_unique<GameObject>(*this, name);
    o->template_ = true;
    templates_.push_back(std::move(o));
    return templates_.back().get();
}

std::unique_ptr<GameObject> Scene::CloneTree(const GameObject& src, CloneMap& map, bool asTemplate) {
    auto o = std::make_unique<GameObject>(*this, src.name);
    o->tag = src.tag;
    o->transform = src.transform;
    o->activeSelf_ = src.activeSelf_;
    o->template_ = asTemplate;
    map.Add(&src, o.get());
    for (auto& comp : src.components_) {
        auto c = comp->Clone();
        c->object_ = o.get();
        map.Add(comp.get(), c.get());
        o->components_.push_back(std::move(c));
    }
    for (auto& child : src.children_) {
        auto c = CloneTree(*child, map, asTemplate);
        c->parent_ = o.get();
        o->children_.push_back(std::move(c));
    }
    return o;
}

static void ForEachInTree(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (std::size_t i = 0; i < o.children().size(); ++i) ForEachInTree(*o.children()[i], fn);
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    const bool asTemplate = parent && parent->template_;
    CloneMap map;
    auto copy = CloneTree(original, map, asTemplate);
    GameObject* raw = copy.get();
    ForEachInTree(*raw, [&](GameObject& o) {
        for (auto& c : o.components_) c->RemapReferences(map);
    });
    const Vec3 worldPos = original.WorldPosition();
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(copy));
    else
        roots_.push_back(std::move(copy));
    if (worldPositionStays && !original.isTemplate()) raw->SetWorldPosition(worldPos);
    if (asTemplate) return raw;
    ForEachInTree(*raw, [&](GameObject& o) {
        for (auto& c : o.components_) Register(c.get());
    });
    // Mark the flags along the new tree, then wake it as one activation.
    std::function<void(GameObject&, bool)> mark = [&](GameObject& o, bool parentActive) {
        o.activeInHierarchy_ = parentActive && o.activeSelf_;
        for (auto& ch : o.children_) mark(*ch, o.activeInHierarchy_);
    };
    mark(*raw, parent ? parent->activeInHierarchy_ : true);
    if (!loading_) WakeTree(*raw);
    return raw;
}

void Scene::Register(Component* c) {
    if (!c->declared_ || typeid(*c) != *c->declared_) c->updates_ = c->lateUpdates_ = true;
    components_.push_back(c);
    if (c->updates_) updaters_.push_back(c);
    if (c->lateUpdates_) lateUpdaters_.push_back(c);
    startsPending_ = true;
}

void Scene::EndLoad() {
    loading_ = false;
    for (std::size_t i = 0; i < roots_.size(); ++i) WakeTree(*roots_[i]);
}

void Scene::WakeTree(GameObject& o) {
    if (!o.activeInHierarchy_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && !c.enabledCalled_ && o.activeInHierarchy_) CallEnable(c);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) WakeTree(*o.children_[i]);
}

void Scene::Activate(GameObject& o) {
    if (!loading_) {
        for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
            Component& c = *o.components_[i];
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (c.enabled_ && !c.enabledCalled_ && o.activeInHierarchy_) CallEnable(c);
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        o.children_[i]->RefreshHierarchyActive(o.activeInHierarchy_);
}

void Scene::Deactivate(GameObject& o) {
    if (!loading_) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) CallDisable(*o.components_[i]);
        KillRoutinesOf(o);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) o.children_[i]->RefreshHierarchyActive(false);
}

void Scene::CallEnable(Component& c) {
    if (c.enabledCalled_ || c.dead_) return;
    c.enabledCalled_ = true;
    startsPending_ = true;
    c.OnEnable();
}

void Scene::CallDisable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->pendingDestroy_ || object->template_) return;
    object->pendingDestroy_ = true;
    toDestroy_.push_back(object);
}

std::unique_ptr<GameObject> Scene::Detach(GameObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : (o.template_ && !o.parent_ ? templates_ : roots_);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &o) {
            auto owned = std::move(*it);
            list.erase(it);
            o.parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void Scene::DestroyNow(GameObject& o) {
    std::vector<GameObject*> tree;
    ForEachInTree(o, [&](GameObject& g) { tree.push_back(&g); });
    // Disable everything that is enabled, then destroy what ever woke.
    if (o.activeInHierarchy_) {
        o.activeInHierarchy_ = false;
        for (GameObject* g : tree) {
            g->activeInHierarchy_ = false;
            for (std::size_t i = 0; i < g->components_.size(); ++i) CallDisable(*g->components_[i]);
            KillRoutinesOf(*g);
        }
    }
    for (GameObject* g : tree) {
        g->destroyed_ = true;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            if (c.awoken_ && !c.dead_) c.OnDestroy();
            c.dead_ = true;
        }
        KillRoutinesOf(*g);
        for (auto& t : tweens_)
            if (t.target == g) t.dead = true;
        if (pressTarget_ == g) pressTarget_ = nullptr;
        if (dragTarget_ == g) dragTarget_ = nullptr;
        if (clickCandidate_ == g) clickCandidate_ = nullptr;
        if (focusedField_ && &focusedField_->gameObject() == g) focusedField_ = nullptr;
    }
    for (auto* list : {&components_, &updaters_, &lateUpdaters_})
        list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return c->dead_; }), list->end());
    auto owned = Detach(o);
    owned.reset();
}

void Scene::FlushDestroyed() {
    while (!toDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(toDestroy_);
        for (GameObject* g : batch) {
            // A parent destroyed earlier in the batch has taken its children with it.
            bool alive = false;
            std::function<bool(const std::vector<std::unique_ptr<GameObject>>&)> find =
                [&](const std::vector<std::unique_ptr<GameObject>>& list) {
                    for (auto& ch : list)
                        if (ch.get() == g || find(ch->children_)) return true;
                    return false;
                };
            alive = find(roots_);
            if (alive) DestroyNow(*g);
        }
    }
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    std::function<GameObject*(GameObject&)> find = [&](GameObject& o) -> GameObject* {
        if (!o.activeInHierarchy_) return nullptr;
        if (o.tag == tag) return &o;
        for (auto& ch : o.children_)
            if (auto* f = find(*ch)) return f;
        return nullptr;
    };
    for (auto& r : roots_)
        if (auto* f = find(*r)) return f;
    return nullptr;
}

// ---- frame loop -----------------------------------------------------------------------

void Scene::RunStarts() {
    // Only a registration, an activation or an enable can make a component startable.
    if (!startsPending_) return;
    startsPending_ = false;
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ || c->dead_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

LocalDateTime Scene::LocalNow() const {
    if (services_.localNow) return services_.localNow();
    return AddSeconds(services_.startClock, static_cast<std::int64_t>(std::floor(time_.time)));
}

void Scene::Frame(float dt) {
    if (services_.http) services_.http->Poll();
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;
    clock_ = {time_.time, time_.frameCount};
    input_.pointerDownThisFrame = false;
    input_.keyDownThisFrame = false;

    RunStarts();
    for (auto& work : notifications_->TakeAll()) work();
    physicsAccumulator_ += dt;
    while (physicsAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
        PhysicsStep();
        physicsAccumulator_ -= time_.fixedDeltaTime;
    }
    HandleInput();
    RunStarts();
    // Components made during the loop get their first Update next frame.
    const std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    RunRoutines();
    RunTweens();
    const std::size_t late = lateUpdaters_.size();
    for (std::size_t i = 0; i < late; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    FlushDestroyed();
    if (services_.prefs) services_.prefs->Tick(time_.time);
}

// ---- timed routines -------------------------------------------------------------------

namespace {
struct RunningFrame {
    std::uint64_t id;
    bool killed;
};
thread_local std::vector<RunningFrame>* gRunning = nullptr;
}  // namespace

std::uint64_t Scene::StartRoutine(GameObject& owner, Routine routine) {
    if (!routine.valid()) return 0;
    if (!owner.activeInHierarchy_) {
        if (services_.log)
            services_.log->Error("routine not started: object \"" + owner.name +
                                 "\" is inactive (activate it before starting a routine on it)");
        return 0;
    }
    Routine::Handle h = routine.Release();
    h.promise().clock = &clock_;
    const std::uint64_t id = nextRoutine_++;
    routines_.push_back({id, &owner, h});
    std::vector<RunningFrame> local;
    std::vector<RunningFrame>* prev = gRunning;
    std::vector<RunningFrame>& stack = prev ? *prev : local;
    gRunning = &stack;
    stack.push_back({id, false});
    h.resume();
    const bool killed = stack.back().killed;
    stack.pop_back();
    gRunning = prev;
    if (killed || h.done()) {
        for (auto& r : routines_)
            if (r.id == id) r.handle = {};
        h.destroy();
    }
    return id;
}

void Scene::StopRoutine(std::uint64_t id) {
    for (auto& r : routines_) {
        if (r.id != id || !r.handle) continue;
        bool running = false;
        if (gRunning)
            for (auto& f : *gRunning)
                if (f.id == id) f.killed = running = true;
        if (!running) r.handle.destroy();
        r.handle = {};
    }
}

void Scene::KillRoutinesOf(const GameObject& o) {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].owner == &o && routines_[i].handle) StopRoutine(routines_[i].id);
}

void Scene::RunRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        Routine::Handle h = routines_[i].handle;
        if (!h) continue;
        const auto& p = h.promise();
        const bool ready = p.waitsFrame ? time_.frameCount > p.suspendedFrame : time_.time + 1e-6 >= p.wakeTime;
        if (!ready) continue;
        const std::uint64_t id = routines_[i].id;
        std::vector<RunningFrame> stack{{id, false}};
        gRunning = &stack;
        h.resume();
        gRunning = nullptr;
        if (stack.back().killed || h.done()) {
            for (auto& r : routines_)
                if (r.id == id) r.handle = {};
            h.destroy();
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.handle; }),
                    routines_.end());
}

double Scene::NextRoutineDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const RunningRoutine& r : routines_) {
        if (!r.handle) continue;
        const auto& p = r.handle.promise();
        if (p.waitsFrame) return time_.time;
        due = std::min(due, p.wakeTime);
    }
    return due;
}

// ---- tweens ---------------------------------------------------------------------------

float EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }

TweenRef& TweenRef::OnComplete(std::function<void()> callback) {
    if (auto* t = scene_->FindTween(id_)) t->onComplete = std::move(callback);
    return *this;
}

void TweenRef::Kill() {
    if (auto* t = scene_->FindTween(id_)) t->dead = true;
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
    return AddTween(target, TweenKind::RotateZ, {0, 0, from}, {0, 0, from + delta}, duration);
}

void Scene::ApplyTween(TweenState& t, float k) {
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
    for (std::size_t i = 0; i < n && i < tweens_.size(); ++i) {
        if (tweens_[i].dead) continue;
        if (tweens_[i].target->pendingDestroy_) {
            tweens_[i].dead = true;
            continue;
        }
        tweens_[i].elapsed += time_.deltaTime;
        const float k = tweens_[i].duration <= 0 ? 1.f : std::min(1.f, tweens_[i].elapsed / tweens_[i].duration);
        if (view_.reducedMotion && tweens_[i].kind == TweenKind::Scale) {
            // No growing or shrinking on screen: a tween that grows jumps to its size at
            // once, one that shrinks keeps the size until it ends (its object usually
            // goes away then). The completion still comes after the full duration.
            const Vec3 from = tweens_[i].from, to = tweens_[i].to;
            const bool grows = to.x * to.x + to.y * to.y >= from.x * from.x + from.y * from.y;
            if (grows || k >= 1.f) ApplyTween(tweens_[i], 1.f);
        } else {
            ApplyTween(tweens_[i], k);
        }
        if (k >= 1.f) {
            tweens_[i].dead = true;
            auto done = std::move(tweens_[i].onComplete);
            if (done) done();
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenState& t) { return t.dead; }),
                  tweens_.end());
}

// ---- physics --------------------------------------------------------------------------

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

// ---- input ----------------------------------------------------------------------------

void Scene::PushPointer(PointerPhase phase, Vec2 screen, PointerKind kind) {
    PendingInput in{PendingInput::Pointer, phase, {}, screen, {}, kind == PointerKind::Mouse};
    pending_.push_back(std::move(in));
}
void Scene::PushText(const std::string& utf8) { pending_.push_back({PendingInput::Text, {}, {}, {}, utf8, false}); }
void Scene::PushBackspace() { pending_.push_back({PendingInput::Backspace, {}, {}, {}, {}, false}); }
void Scene::PushFocus(bool focused) { pending_.push_back({PendingInput::Focus, {}, {}, {}, {}, focused}); }
void Scene::PushKey(Key key) { pending_.push_back({PendingInput::KeyDown, {}, key, {}, {}, false}); }

void Scene::HandleInput() {
    std::vector<PendingInput> batch;
    batch.swap(pending_);
    bool pointerHandled = false;
    for (auto& in : batch) {
        switch (in.kind) {
            case PendingInput::Pointer:
                SyncTriggers();
                HandlePointer(in.phase, in.pos, in.flag ? PointerKind::Mouse : PointerKind::Finger);
                pointerHandled = true;
                break;
            case PendingInput::Text:
                input_.keyDownThisFrame = true;
                if (focusedField_) focusedField_->TypeText(in.text);
                break;
            case PendingInput::Backspace:
                input_.keyDownThisFrame = true;
                if (focusedField_) focusedField_->Backspace();
                break;
            case PendingInput::Focus:
                focus_ = in.flag;
                // A held piece must not float on after the window went away.
                if (!focus_ && pointerDown_) {
                    SyncTriggers();
                    HandlePointer(PointerPhase::Cancel, {});
                    pointerHandled = true;
                }
                for (std::size_t i = 0; i < components_.size(); ++i) {
                    Component* c = components_[i];
                    if (!c->dead_ && c->isActiveAndEnabled()) c->OnApplicationFocus(focus_);
                }
                break;
            case PendingInput::KeyDown:
                input_.keyDownThisFrame = true;
                HandleKey(in.key);
                break;
        }
    }
    // What the last event moved is seen before the frame is drawn.
    if (pointerHandled) SyncTriggers();
}

void Scene::HandleKey(Key key) {
    if (pointerDown_) return;
    // While a field takes typing, the keys it types are its text.
    if (focusedField_ && std::find(focusedField_->typedKeys.begin(), focusedField_->typedKeys.end(), key) !=
                             focusedField_->typedKeys.end())
        return;
    std::vector<Component*> takers;
    for (Component* c : components_)
        if (!c->dead_ && c->isActiveAndEnabled() && c->TakesKeys()) takers.push_back(c);
    bool used = false;
    for (Component* c : takers)
        if (!c->dead_ && c->isActiveAndEnabled() && c->OnKeyDown(key)) {
            used = true;
            break;
        }
    // A key may have moved a held piece: its overlaps are settled now, not at the next
    // fixed step, so the hover shown and the drop that follows see where it is.
    if (used) SyncTriggers();
}

static GameObject* FindHandler(GameObject* from, unsigned mask);

const Camera* Scene::MainCamera() const {
    for (auto& r : roots_)
        if (r->activeInHierarchy())
            if (auto* cam = r->GetComponentInChildren<Camera>()) return cam;
    return nullptr;
}

static bool TakesPointer(const GameObject& o) {
    for (auto& c : o.components())
        if (c->enabled() && (c->PointerEventMask() != kPointerNone || c->IsRaycastTarget())) return true;
    return false;
}

// Depth first in draw order, so the last hit is the topmost.
static void RaycastTree(GameObject& o, Vec2 world, const Affine2& parentWorld, GameObject*& hit) {
    if (!o.activeInHierarchy()) return;
    const Affine2 m = parentWorld * o.LocalMatrix();
    if (TakesPointer(o)) {
        const Vec2 local = m.Inverse().Apply(world);
        float x0, y0, x1, y1;
        o.LocalRect(x0, y0, x1, y1);
        if (local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1) hit = &o;
    }
    for (auto& ch : o.children()) RaycastTree(*ch, world, m, hit);
}

GameObject* Scene::PointerTargetAt(Vec2 screen, unsigned mask) const {
    return FindHandler(RaycastPointer(screen), mask);
}

GameObject* Scene::RaycastPointer(Vec2 screen) const {
    const Camera* cam = MainCamera();
    if (!cam) return nullptr;
    const Vec3 w = cam->ScreenToWorld(screen, screenW_, screenH_);
    GameObject* hit = nullptr;
    for (auto& r : roots_) RaycastTree(*r, {w.x, w.y}, Affine2{}, hit);
    return hit;
}

static GameObject* FindHandler(GameObject* from, unsigned mask) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (c->enabled() && (c->PointerEventMask() & mask)) return o;
    return nullptr;
}

template <class Fn>
static void SendPointer(GameObject* target, unsigned mask, Fn fn) {
    if (!target) return;
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component& c = *target->components()[i];
        if (c.isActiveAndEnabled() && (c.PointerEventMask() & mask)) fn(c);
    }
}

void Scene::HandlePointer(PointerPhase phase, Vec2 pos, PointerKind kind) {
    if (phase == PointerPhase::Cancel) pos = pointer_.position;  // broken off where it was
    input_.pointerPosition = pos;
    pointer_.delta = pos - pointer_.position;
    pointer_.position = pos;
    switch (phase) {
        case PointerPhase::Down: {
            for (std::size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i];
                if (!c->dead_ && c->isActiveAndEnabled() && c->TakesKeys()) c->OnPointerPressed();
            }
            input_.pointerDownThisFrame = true;
            input_.pointerHeld = true;
            pointerDown_ = true;
            pointer_.pressPosition = pos;
            pointer_.kind = kind;
            pointer_.delta = {};
            pointer_.dragging = false;
            GameObject* hit = RaycastPointer(pos);
            pressTarget_ = FindHandler(hit, kPointerDown);
            clickCandidate_ = FindHandler(hit, kPointerClick);
            dragTarget_ = FindHandler(hit, kBeginDrag | kDrag | kEndDrag);
            if (focusedField_ && (!pressTarget_ || &focusedField_->gameObject() != pressTarget_)) focusedField_->Blur();
            SendPointer(pressTarget_, kPointerDown, [&](Component& c) { c.OnPointerDown(pointer_); });
            break;
        }
        case PointerPhase::Move: {
            if (!pointerDown_ || !dragTarget_) break;
            if (!pointer_.dragging) {
                const Vec2 d = pos - pointer_.pressPosition;
                if (std::sqrt(d.x * d.x + d.y * d.y) >= dragThreshold) {
                    pointer_.dragging = true;
                    SendPointer(dragTarget_, kBeginDrag, [&](Component& c) { c.OnBeginDrag(pointer_); });
                }
            }
            if (pointer_.dragging) SendPointer(dragTarget_, kDrag, [&](Component& c) { c.OnDrag(pointer_); });
            break;
        }
        case PointerPhase::Up:
        case PointerPhase::Cancel: {
            if (!pointerDown_) break;
            pointerDown_ = false;
            input_.pointerHeld = false;
            const bool cancelled = phase == PointerPhase::Cancel;
            pointer_.cancelled = cancelled;
            SendPointer(pressTarget_, kPointerUp, [&](Component& c) { c.OnPointerUp(pointer_); });
            if (!cancelled && !pointer_.dragging && clickCandidate_) {
                GameObject* hit = RaycastPointer(pos);
                if (FindHandler(hit, kPointerClick) == clickCandidate_)
                    SendPointer(clickCandidate_, kPointerClick, [&](Component& c) { c.OnPointerClick(pointer_); });
            }
            if (pointer_.dragging)
                SendPointer(dragTarget_, kEndDrag, [&](Component& c) { c.OnEndDrag(pointer_); });
            pointer_.dragging = false;
            pointer_.cancelled = false;
            pressTarget_ = dragTarget_ = clickCandidate_ = nullptr;
            break;
        }
    }
}

}  // namespace zel
