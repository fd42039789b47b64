// When a front end's frame loop must step the scene and redraw: a scene is busy while
// something on it moves or waits for its clock, and a frame is drawn only when its draw
// list differs from the one shown. The desktop window and the browser page share these.
#pragma once

#include <chrono>

#include "engine/draw.h"
#include "engine/scene.h"

namespace zel {

// Tweens, routines, notifications, particles or a save due soon: the scene needs frames.
bool SceneBusy(const Scene& scene);
// The two lists show the same pixels.
bool SameDrawList(const DrawList& a, const DrawList& b);

// The window's frame clock: frames come at most once per display refresh, also while
// input streams in (a fast mouse sends several events per refresh: they are queued for
// the next frame, not each given a frame of its own), and the first frame after a rest
// waits out the period begun by the last one.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    FramePacer(Clock::duration period, float maxDt) : period_(period), maxDt_(maxDt) {}

    struct Decision {
        bool step = false;           // start a frame now
        bool rest = false;           // nothing to do: wait for input as long as you like
        Clock::duration wait{};      // otherwise: wait this long (for input or the frame)
    };
    // What the loop does at `now`, with input waiting or the scene busy.
    Decision Next(Clock::time_point now, bool wanted) {
        if (!wanted) {
            resting_ = true;
            return {false, true, {}};
        }
        if (started_ && now < due_) return {false, false, due_ - now};
        return {true, false, {}};
    }
    // A frame starts at `now`: its game time in seconds. After a rest it is one period.
    float Begin(Clock::time_point now) {
        const float dt = !started_ || resting_ ? std::chrono::duration<float>(period_).count()
                                               : std::chrono::duration<float>(now - last_).count();
        // On time, the next frame is one period after this one was due; fallen behind
        // (or back from a rest), one period from now.
        due_ = started_ && due_ + period_ > now ? due_ + period_ : now + period_;
        last_ = now;
        started_ = true;
        resting_ = false;
        return dt < maxDt_ ? dt : maxDt_;
    }

private:
    Clock::duration period_;
    float maxDt_;
    Clock::time_point last_{}, due_{};
    bool started_ = false, resting_ = false;
};

}  // namespace zel
