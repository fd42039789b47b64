// Scene objects and components: the tree the game is built from.
//
// Lifecycle, in one sentence per callback (a component's callbacks run on the frame thread):
//   Awake     - once, when its object is first active in the hierarchy (at load, on
//               instantiation, or when activated later), even if the component is disabled.
//   OnEnable  - after Awake, each time the component becomes enabled on an active object.
//   Start     - once, before the component's first Update, at the start of the next frame
//               in which it is enabled on an active object.
//   Update    - every frame while enabled on an active object.
//   OnDisable - each time it stops being enabled on an active object: it is disabled, its
//               object or any parent is deactivated, or it is destroyed.
//   OnDestroy - once, when its object is destroyed, if it ever woke.
//   OnTransformChildrenChanged - after a child was moved under or away from its object
//               with SetParent.
//   OnApplicationFocus - when the window gained or lost the input focus (a focus event
//               handled in the frame's input step), while enabled on an active object.
// Objects destroyed during a frame go away at the end of that frame; objects created
// during a frame's updates start on the next frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/math.h"

namespace zel {

class Scene;
class GameObject;
class Component;
class BoxCollider2D;
class Routine;
struct PointerEventData;
enum class Key;

// Placement of an object under its parent: a layout rectangle (size, anchors, pivot)
// plus position, rotation about z and scale. localPosition is where the pivot sits
// relative to the parent's pivot; anchoredPosition is the same point measured from the
// anchor reference point in the parent's rectangle.
struct Transform {
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    float rotationZ = 0;  // degrees, counter-clockwise
    Vec2 sizeDelta{};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
};

// Maps originals to copies while a template is instantiated, so that references a
// component holds into its own template tree point into the copy afterwards.
class CloneMap {
public:
    GameObject* Map(GameObject* original) const;
    Component* Map(Component* original) const;
    template <class T>
    void operator()(T*& ref) const {
        if (ref) ref = static_cast<T*>(MapAny(ref));
    }
    void Add(const GameObject* from, GameObject* to) { objects_.push_back({from, to}); }
    void Add(const Component* from, Component* to) { components_.push_back({from, to}); }

private:
    GameObject* MapAny(GameObject* o) const { return Map(o); }
    Component* MapAny(Component* c) const { return Map(c); }
    std::vector<std::pair<const GameObject*, GameObject*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

enum PointerEvents : unsigned {
    PointerNone = 0,
    PointerDown = 1,
    PointerUp = 2,
    PointerClick = 4,
    BeginDrag = 8,
    Drag = 16,
    EndDrag = 32,
};

class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    inline bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    // After every Update, routine and tween of the frame: for what must follow where the
    // camera ended up (a strip pinned to the window's edge while the camera shakes).
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTransformChildrenChanged() {}
    // The window gained (true) or lost (false) the input focus; a held pointer was broken
    // off before a loss is reported. What the game does about it is its own choice.
    virtual void OnApplicationFocus(bool) {}

    // Overlap reports of the trigger boxes on this object (see physics.h).
    virtual void OnTriggerEnter2D(BoxCollider2D&) {}
    virtual void OnTriggerStay2D(BoxCollider2D&) {}
    virtual void OnTriggerExit2D(BoxCollider2D&) {}

    // Pointer events; a component says which it takes so the event system can route them.
    virtual unsigned PointerEventMask() const { return PointerNone; }
    // A picture or label the pointer can hit (and so block what lies beneath it).
    virtual bool IsRaycastTarget() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}

    // Keys (input.h). A component that takes keys is offered each key pressed while no
    // pointer is held, in creation order, until one answers true (it used the key).
    virtual bool TakesKeys() const { return false; }
    virtual bool OnKeyDown(Key) { return false; }
    // Called on key takers when a pointer goes down anywhere, before the press is routed.
    virtual void OnPointerPressed() {}

    // Timed routines run on this component's object and end when it is deactivated or
    // destroyed. The first step runs at once, inside StartCoroutine.
    std::uint64_t StartCoroutine(Routine routine);
    void StopCoroutine(std::uint64_t handle);

    virtual std::unique_ptr<Component> Clone() const = 0;
    // Called on a fresh copy: re-point references into the template at the copy.
    virtual void RemapReferences(const CloneMap&) {}

protected:
    // Whether the component's own class gives Update / LateUpdate a body: the frame loop
    // skips the others (most of a scene: pictures, labels, boxes). `declared` is that
    // class; a component of a class derived from it is always called.
    void NoteFrameCalls(const std::type_info& declared, bool update, bool lateUpdate) {
        declared_ = &declared;
        updates_ = update;
        lateUpdates_ = lateUpdate;
    }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    const std::type_info* declared_ = nullptr;
    bool updates_ = true;
    bool lateUpdates_ = true;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool dead_ = false;
};

// CRTP helper that gives a component its copy operation.
template <class T>
class Behaviour : public Component {
public:
    Behaviour() { NoteOwnFrameCalls(); }
    Behaviour(const Behaviour& other) : Component(other) { NoteOwnFrameCalls(); }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }

private:
    void NoteOwnFrameCalls() {
        // Named through T, a member T does not declare anywhere in its bases is Component's.
        NoteFrameCalls(typeid(T), !std::is_same_v<decltype(&T::Update), void (Component::*)()>,
                       !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>);
    }
};

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    Transform transform;

    Scene& scene() const { return *scene_; }
    std::uint64_t id() const { return id_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* FindChild(const std::string& childName) const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool isTemplate() const { return template_; }
    bool isDestroyed() const { return destroyed_; }
    // Destroyed, or going at the end of this frame.
    bool isBeingDestroyed() const { return destroyed_ || pendingDestroy_; }

    // Re-parents this object. With worldPositionStays the object keeps its world position,
    // rotation and scale; otherwise it keeps its local values.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Geometry.
    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);
    Vec2 LossyScale() const;
    float WorldRotationZ() const;
    Vec2 RectSize() const;  // the layout rectangle's size
    void SetAnchoredPosition(Vec2 p);
    // Local rectangle relative to the pivot: (xMin, yMin, xMax, yMax).
    void LocalRect(float& xMin, float& yMin, float& xMax, float& yMax) const;

private:
    friend class Scene;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void RefreshHierarchyActive(bool parentActive);
    // A number that changes whenever this object's world placement may have changed:
    // its own position, rotation or scale, its parent, or any of those of an ancestor.
    // The transform is plain data that anything may write, so a change is found by
    // comparing with the values the number was given for. Within one physics step
    // (`pass`), every object is looked at once however many boxes hang below it.
    std::uint64_t PlacementStamp(std::uint64_t pass) const {
        return placementSeen_.pass == pass ? placementSeen_.stamp : PlacementStampSlow(pass);
    }
    std::uint64_t PlacementStampSlow(std::uint64_t pass) const;

    struct PlacementSeen {
        std::uint64_t pass = 0;   // the step that last looked
        std::uint64_t stamp = 0;
        // The parent's stamp then (0: a root); no stamp is all ones, so the first look
        // always gives one.
        std::uint64_t parentStamp = ~std::uint64_t{0};
        float position[2] = {}, scale[2] = {}, rotationZ = 0;
    };
    mutable PlacementSeen placementSeen_;

    Scene* scene_;
    std::uint64_t id_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
};

// Asked of every box at every physics step and of every component a report reaches.
bool Component::isActiveAndEnabled() const {
    return object_ && enabled_ && object_->activeInHierarchy() && !dead_;
}

}  // namespace zel
