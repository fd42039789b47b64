// The scene's timed routines: started on an object, resumed when their wait is over (step 6
// of a frame), ended with their object.
#include "engine/scene.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"

namespace zel {

namespace {
// Routines are coroutines: StartRoutine runs one up to its first wait, RunRoutines resumes those
// that are due, and StopRoutine ends one early. A routine may stop itself, directly or by
// deactivating its object, but its frame cannot be destroyed while it executes. gRunning therefore
// lists the routines now on the call stack; StopRoutine marks such a one killed, and the function
// that resumed it destroys the frame once resume returns.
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
        // Found again by id, because the routine may have started others while it ran and so
        // reallocated routines_.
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
    // The count is fixed first, so a routine started during this pass, which has already run to
    // its first wait, is not resumed again in it.
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        Routine::Handle h = routines_[i].handle;
        if (!h) continue;
        const auto& p = h.promise();
        // The margin absorbs rounding: with wakeTime 3.0 and time 2.9999995 the sum is 3.0000005,
        // so it is ready. A frame wait begun in frame 10 is ready from frame 11.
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
    // Infinity tells the caller that no routine is waiting.
    double due = std::numeric_limits<double>::infinity();
    for (const RunningRoutine& r : routines_) {
        if (!r.handle) continue;
        const auto& p = r.handle.promise();
        if (p.waitsFrame) return time_.time;
        due = std::min(due, p.wakeTime);
    }
    return due;
}

}  // namespace zel
