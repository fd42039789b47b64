// The scene's frame: one Frame's steps in the order scene.h states them, the Starts they
// run, and the scene's date. The object tree, routines, tweens, trigger boxes and input
// each have a scene_*.cpp of their own.
#include "engine/scene.h"

#include <cmath>

#include "engine/calendar.h"
#include "engine/http.h"
#include "engine/prefs.h"

namespace zel {

// The scene falls back to its own notification queue when the services bring none, so Frame can
// drain notifications_ without testing for null.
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

void Scene::RunStarts() {
    // Only a registration, an activation or an enable can make a component startable.
    if (!startsPending_) return;
    // Cleared before the loop, so that a Start which registers or enables something raises it
    // again for the next call. Frame calls this twice, which lets components made by the first
    // round or by input start before the updates.
    startsPending_ = false;
    const std::size_t n = components_.size();
    // Components added by a Start lie beyond n and wait for the next call. One that is still
    // inactive is passed over; enabling it later raises startsPending_ again.
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ || c->dead_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

LocalDateTime Scene::LocalNow() const {
    // Without a clock from the services, the time is the start clock plus whole seconds of game
    // time: at 90.7 seconds it reads 90 seconds after the start.
    if (services_.localNow) return services_.localNow();
    return AddSeconds(services_.startClock, static_cast<std::int64_t>(std::floor(time_.time)));
}

// Runs one frame in a fixed order: starts, notifications, physics, input, starts again, updates,
// routines, tweens, late updates, destruction. Routines and tweens come after Update, so one
// started there can already advance in this frame, and LateUpdate sees where tweens have put
// things.
void Scene::Frame(float dt) {
    if (services_.http) services_.http->Poll();
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;
    // Routines keep a pointer to clock_, so it is overwritten in place, and before anything in the
    // frame can start or resume one.
    clock_ = {time_.time, time_.frameCount};
    input_.pointerDownThisFrame = false;
    input_.keyDownThisFrame = false;

    RunStarts();
    for (auto& work : notifications_->TakeAll()) work();
    physicsAccumulator_ += dt;
    // Physics runs in fixed steps and carries the remainder over. With a step of 0.02 and a frame
    // of 0.05 it steps twice and keeps 0.01. The small tolerance stops rounding from pushing a
    // step that is due into the next frame.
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

}  // namespace zel
