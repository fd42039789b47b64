// The scene's object tree: creating, copying, finding and destroying objects, and the
// lifecycle calls (Awake, OnEnable, OnDisable, OnDestroy) as objects wake, change activation
// and go.
#include "engine/scene.h"

#include <algorithm>
#include <functional>

#include "engine/ui.h"

namespace zel {

// Objects are owned through unique_ptr lists: roots_, templates_ and the children_ of each object.
// Instantiate clones a tree, repoints its references, links it in, registers its components, sets
// the active flags and only then wakes it; while loading_ is set, waking is left to EndLoad. A
// copy made under a template is neither registered nor woken. Destroy merely queues, and
// FlushDestroyed later hands the object to DestroyNow, which clears the scene's pointers into the
// tree before freeing it. The awoken_ and enabledCalled_ flags keep Awake to one call and pair
// OnEnable with OnDisable.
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
    // The map pairs each source object and component with its copy, which is what RemapReferences
    // needs afterwards.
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
    // This waits until the whole tree is cloned, because a component may refer to an object that
    // is copied after it.
    ForEachInTree(*raw, [&](GameObject& o) {
        for (auto& c : o.components_) c->RemapReferences(map);
    });
    const Vec3 worldPos = original.WorldPosition();
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(copy));
    else
        roots_.push_back(std::move(copy));
    // The clone carries the original's local transform, which under another parent would put it
    // elsewhere, so the world position is set again once parent_ is known.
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
    // All flags are set before the first Awake runs, so a callback that looks at another object of
    // the new tree finds its final state.
    mark(*raw, parent ? parent->activeInHierarchy_ : true);
    if (!loading_) WakeTree(*raw);
    return raw;
}

void Scene::Register(Component* c) {
    // If the object's real type is not the declared one, the declared update flags are not relied
    // on and the component goes into both update lists.
    if (!c->declared_ || typeid(*c) != *c->declared_) c->updates_ = c->lateUpdates_ = true;
    components_.push_back(c);
    if (c->updates_) updaters_.push_back(c);
    if (c->lateUpdates_) lateUpdaters_.push_back(c);
    startsPending_ = true;
}

void Scene::EndLoad() {
    // Cleared before waking, so that an object instantiated from an Awake in this loop is woken at
    // once.
    loading_ = false;
    for (std::size_t i = 0; i < roots_.size(); ++i) WakeTree(*roots_[i]);
}

void Scene::WakeTree(GameObject& o) {
    if (!o.activeInHierarchy_) return;
    // Indexed because Awake and OnEnable may add components. The reference stays good when the
    // vector grows, since the list holds pointers.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        // The active flag is read again here because Awake may have switched the object off.
        if (c.enabled_ && !c.enabledCalled_ && o.activeInHierarchy_) CallEnable(c);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) WakeTree(*o.children_[i]);
}

void Scene::Activate(GameObject& o) {
    if (!loading_) {
        // The loop stops as soon as a callback deactivates the object.
        for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
            Component& c = *o.components_[i];
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (c.enabled_ && !c.enabledCalled_ && o.activeInHierarchy_) CallEnable(c);
        }
    }
    // Passes on the flag as it is now, not a plain true, for the same reason. During loading only
    // the flags spread and no callback runs.
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        o.children_[i]->RefreshHierarchyActive(o.activeInHierarchy_);
}

void Scene::Deactivate(GameObject& o) {
    if (!loading_) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) CallDisable(*o.components_[i]);
        // Routines end with deactivation and are not resumed when the object becomes active again.
        // awoken_ stays set, so reactivation calls OnEnable but not Awake.
        KillRoutinesOf(o);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) o.children_[i]->RefreshHierarchyActive(false);
}

void Scene::CallEnable(Component& c) {
    if (c.enabledCalled_ || c.dead_) return;
    // Set before the callback, so that a nested activation from OnEnable does not call it a second
    // time.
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
    // The mark makes a repeated Destroy harmless, and RunTweens uses it to drop tweens before the
    // object is gone.
    object->pendingDestroy_ = true;
    toDestroy_.push_back(object);
}

std::unique_ptr<GameObject> Scene::Detach(GameObject& o) {
    // An object is owned by exactly the list it hangs in: its parent's children, or for one
    // without a parent the templates or the roots.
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
    // The tree is listed up front, parents before children, so both passes below visit the same
    // objects whatever the callbacks do.
    ForEachInTree(o, [&](GameObject& g) { tree.push_back(&g); });
    // Disable everything that is enabled, then destroy what ever woke.
    if (o.activeInHierarchy_) {
        o.activeInHierarchy_ = false;
        // Every OnDisable in the tree comes before the first OnDestroy, so an OnDisable can still
        // reach objects that have not been torn down.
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
            // A component that never woke, for instance on an object that was inactive throughout,
            // gets no OnDestroy.
            if (c.awoken_ && !c.dead_) c.OnDestroy();
            c.dead_ = true;
        }
        KillRoutinesOf(*g);
        // Only marked, not erased, because a tween's completion callback may have led here while
        // RunTweens is still indexing the list.
        for (auto& t : tweens_)
            if (t.target == g) t.dead = true;
        if (pressTarget_ == g) pressTarget_ = nullptr;
        if (dragTarget_ == g) dragTarget_ = nullptr;
        if (clickCandidate_ == g) clickCandidate_ = nullptr;
        if (focusedField_ && &focusedField_->gameObject() == g) focusedField_ = nullptr;
    }
    // These lists hold plain pointers, so the dead ones must leave before the components are freed
    // below.
    for (auto* list : {&components_, &updaters_, &lateUpdaters_})
        list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return c->dead_; }), list->end());
    auto owned = Detach(o);
    owned.reset();
}

void Scene::FlushDestroyed() {
    // An OnDestroy may call Destroy again; such objects form a new batch, and the loop runs until
    // none are left.
    while (!toDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(toDestroy_);
        for (GameObject* g : batch) {
            // A parent destroyed earlier in the batch has taken its children with it.
            bool alive = false;
            // Looks for the address in the live tree without dereferencing g, which may already
            // have been freed along with its parent.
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
        // An inactive object rules out its whole subtree. Otherwise the first match in depth-first
        // order wins, a parent before its children.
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

const Camera* Scene::MainCamera() const {
    for (auto& r : roots_)
        if (r->activeInHierarchy())
            if (auto* cam = r->GetComponentInChildren<Camera>()) return cam;
    return nullptr;
}

}  // namespace zel
