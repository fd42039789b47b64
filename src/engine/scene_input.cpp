// The scene's input: the queued pointer, text, key and focus events handled in step 4 of a
// frame, and the pointer's events sent to the object under it.
#include "engine/scene.h"

#include <algorithm>
#include <cmath>

#include "engine/ui.h"

namespace zel {

// Push calls only append to pending_; HandleInput drains that list in arrival order and passes
// each entry to the pointer code, the focused text field, the key takers or the focus callbacks. A
// press searches the object tree and fixes its targets for press, drag and click, so drags and the
// release go to those targets even when the pointer has left them. The targets, pointer_ and
// pointerDown_ carry this state from one event to the next, so a drag or a release counts only
// after a press.
void Scene::PushPointer(PointerPhase phase, Vec2 screen, PointerKind kind) {
    // The last member is shared between kinds of entry: here true means mouse, in a Focus entry it
    // means the window has focus.
    PendingInput in{PendingInput::Pointer, phase, {}, screen, {}, kind == PointerKind::Mouse};
    pending_.push_back(std::move(in));
}
void Scene::PushText(const std::string& utf8) { pending_.push_back({PendingInput::Text, {}, {}, {}, utf8, false}); }
void Scene::PushBackspace() { pending_.push_back({PendingInput::Backspace, {}, {}, {}, {}, false}); }
void Scene::PushFocus(bool focused) { pending_.push_back({PendingInput::Focus, {}, {}, {}, {}, focused}); }
void Scene::PushKey(Key key) { pending_.push_back({PendingInput::KeyDown, {}, key, {}, {}, false}); }

void Scene::HandleInput() {
    std::vector<PendingInput> batch;
    // Taking the list away first keeps the loop valid when a handler pushes input: that entry
    // lands in the emptied pending_ and waits for the next call.
    batch.swap(pending_);
    bool pointerHandled = false;
    for (auto& in : batch) {
        switch (in.kind) {
            case PendingInput::Pointer:
                // Run per event, not once per batch, so each handler sees the overlaps as the
                // previous event left them.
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
    // The takers are collected before any is called, because OnKeyDown may add components and so
    // upset a loop over components_. The check is repeated at the call since an earlier taker may
    // have disabled a later one. The first to return true uses up the key.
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

// Climbs from the object hit towards the root, so a child without a matching component passes the
// event to its nearest ancestor that has one. Null in gives null out.
static GameObject* FindHandler(GameObject* from, unsigned mask) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (c->enabled() && (c->PointerEventMask() & mask)) return o;
    return nullptr;
}

static bool TakesPointer(const GameObject& o) {
    for (auto& c : o.components())
        if (c->enabled() && (c->PointerEventMask() != PointerNone || c->IsRaycastTarget())) return true;
    return false;
}

// Depth first in draw order, so the last hit is the topmost.
static void RaycastTree(GameObject& o, Vec2 world, const Affine2& parentWorld, GameObject*& hit) {
    // An inactive object hides its whole subtree from the pointer.
    if (!o.activeInHierarchy()) return;
    const Affine2 m = parentWorld * o.LocalMatrix();
    if (TakesPointer(o)) {
        const Vec2 local = m.Inverse().Apply(world);
        float x0, y0, x1, y1;
        o.LocalRect(x0, y0, x1, y1);
        // The point is brought into the object's own space, so rotation and scale need no special
        // case here. Edges count as inside.
        if (local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1) hit = &o;
    }
    // Children are tested even when the parent was missed, since a child may lie outside its
    // parent's rectangle. A later hit overwrites an earlier one.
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

template <class Fn>
static void SendPointer(GameObject* target, unsigned mask, Fn fn) {
    if (!target) return;
    // Indexed, with the size read anew on each turn, because a handler may add components to the
    // target. A handler that deactivates the object keeps the remaining components from being
    // called.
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
            // Key takers hear of the press before the search below, so whatever they change in the
            // tree is already in place when the target is chosen.
            for (std::size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i];
                if (!c->dead_ && c->isActiveAndEnabled() && c->TakesKeys()) c->OnPointerPressed();
            }
            input_.pointerDownThisFrame = true;
            input_.pointerHeld = true;
            pointerDown_ = true;
            pointer_.pressPosition = pos;
            pointer_.kind = kind;
            // The jump from the last known position to the press is not movement, so handlers get
            // a zero delta.
            pointer_.delta = {};
            pointer_.dragging = false;
            GameObject* hit = RaycastPointer(pos);
            pressTarget_ = FindHandler(hit, PointerDown);
            clickCandidate_ = FindHandler(hit, PointerClick);
            // One object receives the whole drag, even if it handles only one of the three events;
            // SendPointer then filters by each component's own mask.
            dragTarget_ = FindHandler(hit, BeginDrag | Drag | EndDrag);
            // A press anywhere but on the field's own object ends typing, including a press on
            // empty space. The blur comes before OnPointerDown.
            if (focusedField_ && (!pressTarget_ || &focusedField_->gameObject() != pressTarget_)) focusedField_->Blur();
            SendPointer(pressTarget_, PointerDown, [&](Component& c) { c.OnPointerDown(pointer_); });
            break;
        }
        case PointerPhase::Move: {
            if (!pointerDown_ || !dragTarget_) break;
            if (!pointer_.dragging) {
                const Vec2 d = pos - pointer_.pressPosition;
                // Distance is measured from the press, not from the last move, so slow movement
                // adds up. With a threshold of 5, an offset of (3, 4) starts the drag, and the
                // same event also sends the first OnDrag.
                if (std::sqrt(d.x * d.x + d.y * d.y) >= dragThreshold) {
                    pointer_.dragging = true;
                    SendPointer(dragTarget_, BeginDrag, [&](Component& c) { c.OnBeginDrag(pointer_); });
                }
            }
            if (pointer_.dragging) SendPointer(dragTarget_, Drag, [&](Component& c) { c.OnDrag(pointer_); });
            break;
        }
        case PointerPhase::Up:
        case PointerPhase::Cancel: {
            // After a cancel has ended the press, the real release that follows stops here and
            // sends nothing twice.
            if (!pointerDown_) break;
            pointerDown_ = false;
            input_.pointerHeld = false;
            const bool cancelled = phase == PointerPhase::Cancel;
            pointer_.cancelled = cancelled;
            SendPointer(pressTarget_, PointerUp, [&](Component& c) { c.OnPointerUp(pointer_); });
            // A click needs a release that was neither cancelled nor a drag, over the same click
            // handler as the press. The search runs after OnPointerUp, so it sees what that call
            // changed.
            if (!cancelled && !pointer_.dragging && clickCandidate_) {
                GameObject* hit = RaycastPointer(pos);
                if (FindHandler(hit, PointerClick) == clickCandidate_)
                    SendPointer(clickCandidate_, PointerClick, [&](Component& c) { c.OnPointerClick(pointer_); });
            }
            // dragging and cancelled are reset only after this, so OnEndDrag can still read how
            // the drag ended.
            if (pointer_.dragging)
                SendPointer(dragTarget_, EndDrag, [&](Component& c) { c.OnEndDrag(pointer_); });
            pointer_.dragging = false;
            pointer_.cancelled = false;
            pressTarget_ = dragTarget_ = clickCandidate_ = nullptr;
            break;
        }
    }
}

}  // namespace zel
