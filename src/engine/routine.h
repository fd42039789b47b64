// Timed routines: coroutines that wait a number of seconds of game time or one frame.
//   Routine Blink(GameObject& o) { o.SetActive(false); co_await WaitForSeconds{1}; o.SetActive(true); }
//   StartCoroutine(Blink(obj));
// A routine is owned by the object it was started on and ends when that object is
// deactivated or destroyed; StopCoroutine ends it early.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/coroutine.h"

namespace zel {

// The scene's clock as the awaitables read it.
struct SceneClock {
    double time = 0;
    std::uint64_t frame = 0;
};

class Routine {
public:
    struct promise_type {
        const SceneClock* clock = nullptr;  // set when the routine is started
        // What the routine waits for after its latest suspension.
        double wakeTime = 0;   // game time at which a seconds-wait is over
        bool waitsFrame = false;
        std::uint64_t suspendedFrame = 0;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};


struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitsFrame = false;
        h.promise().wakeTime = h.promise().clock->time + static_cast<double>(seconds);
        h.promise().suspendedFrame = h.promise().clock->frame;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitsFrame = true;
        h.promise().suspendedFrame = h.promise().clock->frame;
    }
    void await_resume() const noexcept {}
};

}  // namespace zel
