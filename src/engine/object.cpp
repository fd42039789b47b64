// Scene objects and components: the tree, transforms and layout rectangles, activation
// and the lifecycle callbacks in the order the header states.
#include "engine/object.h"

#include <cstring>

#include "engine/routine.h"
#include "engine/scene.h"

namespace zel {

// Keeps the object tree consistent while objects are copied, switched on and off, moved and
// measured. Each object owns its children and components, and holds only local placement; world
// values are worked out on request by walking up the parents. Changes to activity go through
// RefreshHierarchyActive, which calls on the scene only when the effective state flips, while the
// scene's loading_ flag and an object's template_ flag hold callbacks back. SetParent joins both
// halves: it reads world values under the old parent, relinks, then restores placement and
// refreshes activity.
GameObject* CloneMap::Map(GameObject* original) const {
    for (auto& [from, to] : objects_)
        if (from == original) return to;
    // A reference that leads outside the copied tree has no entry and stays pointed at the
    // original.
    return original;
}

Component* CloneMap::Map(Component* original) const {
    for (auto& [from, to] : components_)
        if (from == original) return to;
    return original;
}

Transform& Component::transform() const { return object_->transform; }
Scene& Component::scene() const { return object_->scene(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an object, on an inactive one or during loading, only the flag changes and no
    // callback runs.
    if (!object_ || !object_->activeInHierarchy() || object_->scene().loading_) return;
    Scene& s = object_->scene();
    if (on) {
        if (!awoken_) {
            // Set before the call, so that an Awake which toggles its own component does not run a
            // second time.
            awoken_ = true;
            Awake();
        }
        s.CallEnable(*this);
    } else {
        s.CallDisable(*this);
    }
}

std::uint64_t Component::StartCoroutine(Routine routine) {
    return object_->scene().StartRoutine(*object_, std::move(routine));
}

void Component::StopCoroutine(std::uint64_t handle) { object_->scene().StopRoutine(handle); }

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), id_(scene.nextId_++) {}

GameObject::~GameObject() = default;

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    // Stored before Awake runs, so GetComponent already finds the component from inside it.
    components_.push_back(std::move(c));
    if (template_) return;
    scene_->Register(raw);
    if (activeInHierarchy_ && !scene_->loading_) {
        raw->awoken_ = true;
        raw->Awake();
        // Read after Awake, so a component that disables itself there gets no OnEnable.
        if (raw->enabled_) scene_->CallEnable(*raw);
    }
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (template_) return;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    RefreshHierarchyActive(parentActive);
}

void GameObject::RefreshHierarchyActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Under an inactive parent, SetActive changes activeSelf_ but stops here, because the
    // effective state stays false.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now)
        scene_->Activate(*this);
    else
        scene_->Deactivate(*this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject* oldParent = parent_;
    // World values must be read before the relinking below, since they are computed through
    // parent_.
    const Affine2 world = WorldMatrix();
    const Vec3 worldPos = WorldPosition();
    const Vec2 lossy = LossyScale();
    const float worldRot = WorldRotationZ();
    std::unique_ptr<GameObject> self = scene_->Detach(*this);
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        scene_->roots_.push_back(std::move(self));
    (void)world;
    if (worldPositionStays) {
        const Vec2 ps = newParent ? newParent->LossyScale() : Vec2{1, 1};
        const float pr = newParent ? newParent->WorldRotationZ() : 0;
        // Divides out the new parent's scale: a world scale of 2 under a parent scaled 4 becomes
        // 0.5 locally. A parent scale of zero can't be divided out, so the world scale is taken as
        // it is.
        transform.localScale.x = ps.x != 0 ? lossy.x / ps.x : lossy.x;
        transform.localScale.y = ps.y != 0 ? lossy.y / ps.y : lossy.y;
        transform.rotationZ = worldRot - pr;
        // Works through parent_, so it has to come after the new parent is set.
        SetWorldPosition(worldPos);
    }
    if (!template_) RefreshHierarchyActive(newParent ? newParent->activeInHierarchy_ : true);
    // The old parent hears first, then the new one; a null parent (a root) and templates are
    // skipped. Components are walked by index because a callback may add one and reallocate the
    // list.
    for (GameObject* p : {oldParent, newParent})
        if (p && !p->template_)
            for (std::size_t i = 0; i < p->components_.size(); ++i) p->components_[i]->OnTransformChildrenChanged();
}

Affine2 GameObject::LocalMatrix() const {
    return Affine2::Trs({transform.localPosition.x, transform.localPosition.y}, transform.rotationZ,
                        {transform.localScale.x, transform.localScale.y});
}

Affine2 GameObject::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    // Each parent's matrix goes on the left, so a point passes through the object's own placement
    // first and the root's last.
    for (const GameObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

// Two floats compared bit for bit, as one load each.
static bool SamePair(const void* seen, const void* now) {
    // Comparing bits makes 0.0 and -0.0 differ, while an unchanged NaN counts as equal.
    std::uint64_t a, b;
    std::memcpy(&a, seen, sizeof a);
    std::memcpy(&b, now, sizeof b);
    return a == b;
}

std::uint64_t GameObject::PlacementStampSlow(std::uint64_t pass) const {
    PlacementSeen& seen = placementSeen_;
    seen.pass = pass;
    // The parent is brought up to date first; a new stamp there differs from the one remembered
    // here, so a change high in the tree reaches every object asked below it.
    const std::uint64_t parentStamp = parent_ ? parent_->PlacementStamp(pass) : 0;
    const Transform& t = transform;
    // Bit for bit: a value written again unchanged keeps the stamp, any other write does not.
    if (seen.parentStamp != parentStamp || !SamePair(seen.position, &t.localPosition) ||
        !SamePair(seen.scale, &t.localScale) || std::memcmp(&seen.rotationZ, &t.rotationZ, sizeof(float)) != 0) {
        std::memcpy(seen.position, &t.localPosition, sizeof seen.position);
        std::memcpy(seen.scale, &t.localScale, sizeof seen.scale);
        seen.rotationZ = t.rotationZ;
        seen.parentStamp = parentStamp;
        // Taken from a counter shared by the scene, so a changed placement gets a new number even
        // if it returns to earlier values.
        seen.stamp = scene_->nextPlacementStamp_++;
    }
    return seen.stamp;
}

Vec3 GameObject::WorldPosition() const {
    // The parent's matrix is used because localPosition is in the parent's space; the object's own
    // rotation and scale don't move its pivot. Depth is a plain sum up the tree, untouched by
    // scale.
    const Affine2 m = parent_ ? parent_->WorldMatrix() : Affine2{};
    const Vec2 p = m.Apply({transform.localPosition.x, transform.localPosition.y});
    float z = transform.localPosition.z;
    for (const GameObject* q = parent_; q; q = q->parent_) z += q->transform.localPosition.z;
    return {p.x, p.y, z};
}

void GameObject::SetWorldPosition(Vec3 world) {
    const Affine2 inv = parent_ ? parent_->WorldMatrix().Inverse() : Affine2{};
    const Vec2 p = inv.Apply({world.x, world.y});
    float z = world.z;
    for (const GameObject* q = parent_; q; q = q->parent_) z -= q->transform.localPosition.z;
    transform.localPosition = {p.x, p.y, z};
}

// Multiplies per axis and ignores rotation, so it is exact only where no rotated object sits under
// an unevenly scaled one.
Vec2 GameObject::LossyScale() const {
    Vec2 s{transform.localScale.x, transform.localScale.y};
    for (const GameObject* p = parent_; p; p = p->parent_) {
        s.x *= p->transform.localScale.x;
        s.y *= p->transform.localScale.y;
    }
    return s;
}

// A plain sum that is not wrapped: 200 under 200 gives 400 degrees.
float GameObject::WorldRotationZ() const {
    float r = transform.rotationZ;
    for (const GameObject* p = parent_; p; p = p->parent_) r += p->transform.rotationZ;
    return r;
}

// Anchors spread over the parent add a share of its size: anchors 0 to 1, a parent 200 wide and a
// sizeDelta of -20 give 180. A root's size is its sizeDelta alone.
Vec2 GameObject::RectSize() const {
    const Vec2 parentSize = parent_ ? parent_->RectSize() : Vec2{};
    return {transform.sizeDelta.x + (transform.anchorMax.x - transform.anchorMin.x) * parentSize.x,
            transform.sizeDelta.y + (transform.anchorMax.y - transform.anchorMin.y) * parentSize.y};
}

static Vec2 AnchorReference(const GameObject& o) {
    const GameObject* p = o.parent();
    if (!p) return {};
    const Vec2 ps = p->RectSize();
    const Transform& t = o.transform;
    // The pivot picks the point between the anchors. With both anchors at 0 and a parent 200 wide
    // with pivot 0.5, the reference lies at (0 - 0.5) * 200 = -100.
    const float ax = Lerp(t.anchorMin.x, t.anchorMax.x, t.pivot.x);
    const float ay = Lerp(t.anchorMin.y, t.anchorMax.y, t.pivot.y);
    return {(ax - p->transform.pivot.x) * ps.x, (ay - p->transform.pivot.y) * ps.y};
}

void GameObject::SetAnchoredPosition(Vec2 p) {
    const Vec2 ref = AnchorReference(*this);
    transform.localPosition.x = p.x + ref.x;
    transform.localPosition.y = p.y + ref.y;
}

void GameObject::LocalRect(float& xMin, float& yMin, float& xMax, float& yMax) const {
    const Vec2 s = RectSize();
    xMin = -transform.pivot.x * s.x;
    yMin = -transform.pivot.y * s.y;
    xMax = xMin + s.x;
    yMax = yMin + s.y;
}

}  // namespace zel
