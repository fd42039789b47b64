// Handing work from SDK threads to the frame thread. Advertising and analytics SDKs may
// report on threads of their own; what they report must not touch a component there.
// Their notifications are posted to a queue, and the scene runs what was posted once per
// frame, on its own thread (scene.h, step 2), so a component's fields are only ever
// touched by the frame thread.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zel {

// Post may be called from any thread; TakeAll only by the frame thread. A backend with
// threads guards the queue (platform/threads); SameThreadQueue serves where every poster
// runs on the frame thread.
class NotificationQueue {
public:
    virtual ~NotificationQueue() = default;
    virtual void Post(std::function<void()> work) = 0;
    // Everything posted so far, in posting order.
    virtual std::vector<std::function<void()>> TakeAll() = 0;
    // Something waits for the next frame (a front end that rests between frames wakes).
    virtual bool HasPending() = 0;
};

class SameThreadQueue : public NotificationQueue {
public:
    void Post(std::function<void()> work) override { pending_.push_back(std::move(work)); }
    std::vector<std::function<void()>> TakeAll() override { return std::exchange(pending_, {}); }
    bool HasPending() override { return !pending_.empty(); }

private:
    std::vector<std::function<void()>> pending_;
};

// A component's tie to the work it hands over: the work runs on the frame thread only
// while the component lives, so a notification that arrives after its component was
// destroyed is dropped. A copied component gets a tie of its own.
class HandOverTie {
public:
    HandOverTie() = default;
    HandOverTie(const HandOverTie&) {}
    HandOverTie& operator=(const HandOverTie&) { return *this; }

    // A callable for an SDK: calling it on any thread posts fn(args...) to the queue.
    // The arguments are copied into the posted work.
    template <class... Args, class Fn>
    std::function<void(Args...)> Wrap(NotificationQueue& queue, Fn fn) const {
        std::weak_ptr<const char> alive = alive_;
        NotificationQueue* q = &queue;
        return [q, alive, fn](Args... args) {
            q->Post([alive, fn, args...]() {
                if (!alive.expired()) fn(args...);
            });
        };
    }

private:
    std::shared_ptr<const char> alive_ = std::make_shared<const char>(0);
};

}  // namespace zel
