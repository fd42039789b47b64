// The scene: the object tree, the frame loop and the runtime services.
// Defined in parts: scene.cpp (the frame's order), scene_tree.cpp (objects and their
// lifecycle), scene_routines.cpp, scene_tweens.cpp, scene_triggers.cpp, scene_input.cpp.
//
// One frame (Frame(dt)), in order:
//   0. the HTTP client advances its transfers without waiting (http.h), so a reply that
//      arrived since the last frame is handed to its routine in step 6 of this frame;
//   1. the clock advances by dt;
//   2. pending Starts run, then the notifications SDK threads handed over since the last
//      frame (handover.h), in the order they were posted;
//   3. physics steps at its fixed rate and delivers trigger reports (physics.h);
//   4. queued input (pointer, key, text, focus) is handled; pointer events go to the
//      topmost object under the pointer, in draw order, that takes them; before each pointer
//      event and after the last one the trigger overlaps are brought up to date with
//      the objects' places (SyncTriggers), whatever the physics rate; keys go to the
//      components that take keys, and are dropped while a pointer is held (a drag in
//      progress ignores the keys); after a key that was used the overlaps are brought up
//      to date too, so what a key moved is seen, and placed, where it now is; a focus
//      change breaks off a held pointer when the focus is lost, then is reported to the
//      components (OnApplicationFocus);
//   5. Starts of components enabled by input run, then every Update;
//   6. timed routines whose wait is over resume;
//   7. tweens advance;
//   8. objects destroyed during the frame are removed.
// Objects built between BeginLoad() and EndLoad() wake together at EndLoad, in tree
// order, once all their fields are set - as a loaded scene would.
//
// Local<T>() is what one scene's game keeps beside its objects: one T per scene, made at
// the first call and destroyed after every object of the scene is gone, so two scenes in
// one process never share it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/handover.h"
#include "engine/Language.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/services.h"
#include "engine/tween.h"
#include "engine/VirtualScreen.h"

namespace zel {

class BoxCollider2D;
class Camera;
class InputField;

// How the player wants the game shown: the backends and the engine's own motion read it.
struct ViewOptions {
    bool colourMarks = false;    // every picture that has a mark shows it (draw.h)
    bool highContrast = false;   // pictures are drawn as their high-contrast twins (draw.h)
    bool reducedMotion = false;  // scale tweens do not animate (tween.h), bursts are short
    bool spokenCues = false;     // the game is said in words (game/access/ReaderCues.h): spoken, or read on the page
};

struct FrameTime {
    float deltaTime = 0;
    double time = 0;  // game time since the scene started
    std::uint64_t frameCount = 0;
    float fixedDeltaTime = 0.02f;
};

class Scene {
public:
    explicit Scene(Services services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const Services& services() const { return services_; }
    Services& services() { return services_; }
    // The queue of notifications handed over to the frame thread (step 2 of Frame).
    NotificationQueue& notifications() const { return *notifications_; }
    const FrameTime& time() const { return time_; }
    const InputState& input() const { return input_; }
    bool hasFocus() const { return focus_; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void SetScreenSize(int w, int h) { screenW_ = w, screenH_ = h; }
    // The camera the screen shows: the first one under an active root, in tree order.
    const Camera* MainCamera() const;
    const ViewOptions& view() const { return view_; }
    ViewOptions& view() { return view_; }
    // The language labels are shown in (Language.h).
    const Language& language() const { return language_; }
    Language& language() { return language_; }

    // The scene's own T (default-constructed at the first call; lives until the scene's
    // objects have all been destroyed).
    template <class T>
    T& Local() {
        for (auto& slot : locals_)
            if (slot.type == std::type_index(typeid(T))) return *static_cast<T*>(slot.value.get());
        locals_.push_back({std::type_index(typeid(T)), LocalPtr(new T(), [](void* p) { delete static_cast<T*>(p); })});
        return *static_cast<T*>(locals_.back().value.get());
    }

    // Building.
    void BeginLoad() { loading_ = true; }
    void EndLoad();
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // A template: kept out of the live scene, never wakes; copies are made with Instantiate.
    GameObject* CreateTemplate(const std::string& name);
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                            bool worldPositionStays = false);
    void Destroy(GameObject* object);
    GameObject* FindWithTag(const std::string& tag) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Running.
    void Frame(float dt);
    // Scripts and tests press with a finger; the window says when it is a mouse.
    void PushPointer(PointerPhase phase, Vec2 screen, PointerKind kind = PointerKind::Finger);
    // Breaks off a press or drag in progress (the position is ignored); losing the
    // focus does the same.
    void PushPointerCancel() { PushPointer(PointerPhase::Cancel, {}); }
    void PushText(const std::string& utf8);
    void PushBackspace();
    void PushFocus(bool focused);
    void PushKey(Key key);
    float dragThreshold = 10;  // pixels

    // Tweens (tween.h).
    TweenRef TweenMove(GameObject& target, Vec3 worldTo, float duration);
    TweenRef TweenLocalMove(GameObject& target, Vec3 localTo, float duration);
    TweenRef TweenScale(GameObject& target, Vec3 to, float duration);
    TweenRef TweenRotateZ(GameObject& target, float degreesTo, float duration);
    TweenState* FindTween(std::uint64_t id);
    bool HasRunningTweens() const;
    bool HasRunningRoutines() const { return !routines_.empty(); }
    // The game time at which the first routine wakes: the time now when one waits for
    // the next frame, infinity when none runs.
    double NextRoutineDue() const;
    // Notifications handed over from other threads wait for the next frame.
    bool HasPendingNotifications() const { return notifications_->HasPending(); }

    // The topmost object under a screen point that takes pointer events, in draw order.
    GameObject* RaycastPointer(Vec2 screen) const;
    // The object that a press at `screen` would reach with one of the events in `mask`.
    GameObject* PointerTargetAt(Vec2 screen, unsigned mask) const;
    InputField* focusedField() const { return focusedField_; }
    const SceneClock& clock() const { return clock_; }
    // The device's local date and time (services().localNow, else the start clock plus
    // the game time run since).
    LocalDateTime LocalNow() const;

private:
    friend class GameObject;
    friend class Component;
    friend class BoxCollider2D;
    friend class InputField;

    struct RunningRoutine {
        std::uint64_t id;
        GameObject* owner;
        Routine::Handle handle;
    };
    struct PendingInput {
        enum Kind { Pointer, Text, Backspace, Focus, KeyDown } kind;
        PointerPhase phase{};
        Key key{};
        Vec2 pos{};
        std::string text;
        bool flag = false;
    };

    // Lifecycle plumbing.
    void Register(Component* c);
    void WakeTree(GameObject& o);
    void Activate(GameObject& o);    // o became active in the hierarchy
    void Deactivate(GameObject& o);  // o stopped being active in the hierarchy
    void CallEnable(Component& c);
    void CallDisable(Component& c);
    void RunStarts();
    void DestroyNow(GameObject& o);
    void FlushDestroyed();
    std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneMap& map, bool asTemplate);
    std::uint64_t StartRoutine(GameObject& owner, Routine routine);
    void StopRoutine(std::uint64_t id);
    void KillRoutinesOf(const GameObject& o);
    void RunRoutines();
    void RunTweens();
    void ApplyTween(TweenState& t, float k);
    TweenRef AddTween(GameObject& target, TweenKind kind, Vec3 from, Vec3 to, float duration);
    // One fixed step: finds the overlapping pairs and delivers their reports; true when
    // some pair started overlapping.
    bool PhysicsStep();
    // Brings the trigger reports up to date with where things are now, outside the fixed
    // rate: run before and after pointer events, so what a press, drag or release
    // touches is what the player sees under the finger.
    void SyncTriggers();
    void HandleInput();
    void HandlePointer(PointerPhase phase, Vec2 pos, PointerKind kind = PointerKind::Finger);
    void HandleKey(Key key);
    void ColliderGone(BoxCollider2D& c, bool destroyed);
    std::unique_ptr<GameObject> Detach(GameObject& o);

    using LocalPtr = std::unique_ptr<void, void (*)(void*)>;
    struct LocalSlot {
        std::type_index type;
        LocalPtr value;
    };
    // Declared first so it is destroyed last; ~Scene also clears it after the objects.
    std::vector<LocalSlot> locals_;

    Services services_;
    mutable SameThreadQueue ownQueue_;
    NotificationQueue* notifications_;
    FrameTime time_;
    SceneClock clock_;
    InputState input_;
    bool focus_ = true;
    ViewOptions view_;
    Language language_;
    int screenW_ = VirtualScreen::kWidth, screenH_ = VirtualScreen::kHeight;
    bool loading_ = false;
    std::uint64_t nextId_ = 1;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Component*> components_;  // every live component, in creation order
    // The live components whose classes have an Update / a LateUpdate, in creation order.
    std::vector<Component*> updaters_, lateUpdaters_;
    std::vector<GameObject*> toDestroy_;

    std::vector<RunningRoutine> routines_;
    std::uint64_t nextRoutine_ = 1;
    std::vector<TweenState> tweens_;
    std::uint64_t nextTween_ = 1;

    // Physics.
    double physicsAccumulator_ = 0;
    std::uint64_t nextColliderSerial_ = 1;
    struct Contact {
        std::uint64_t lo, hi;  // serials of the two boxes, lower first: the report order
        BoxCollider2D* a;
        BoxCollider2D* b;
        bool operator<(const Contact& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
        bool operator==(const Contact& o) const { return lo == o.lo && hi == o.hi; }
    };
    std::vector<Contact> contacts_;  // sorted
    std::vector<Contact> touching_;  // scratch for the step, kept to reuse its memory
    std::vector<BoxCollider2D*> colliders_;  // in serial order
    struct LiveBox {
        BoxCollider2D* c;
        float x0, y0, x1, y1;
    };
    std::vector<LiveBox> live_;  // scratch for the step, kept to reuse its memory
    std::vector<std::pair<BoxCollider2D*, BoxCollider2D*>> exitsScratch_, entersScratch_, staysScratch_;
    std::uint64_t physicsPass_ = 0;
    std::uint64_t nextPlacementStamp_ = 1;  // GameObject::PlacementStamp

    // Pointer state.
    std::vector<PendingInput> pending_;
    GameObject* pressTarget_ = nullptr;
    GameObject* dragTarget_ = nullptr;
    GameObject* clickCandidate_ = nullptr;
    PointerEventData pointer_;
    bool pointerDown_ = false;
    InputField* focusedField_ = nullptr;
    bool tearingDown_ = false;
    bool startsPending_ = false;
};

}  // namespace zel
