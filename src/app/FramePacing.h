// When a front end's frame loop must step the scene and redraw: a scene is busy while
// something on it moves or waits for its clock, and a frame is drawn only when its draw
// list differs from the one shown. The desktop window and the browser page share these.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "engine/draw.h"
#include "engine/scene.h"

namespace zel {

// A script's frame: every front end runs scripts on this fixed 60 Hz clock, so a script
// plays alike headless, in the window and on the page.
constexpr float kScriptFrameSeconds = 1.f / 60;
// The longest step a played frame takes: after a stall the game slows down for a moment
// instead of jumping.
constexpr float kLongestFrameSeconds = 1.f / 15;
// The name field's caret is shown and hidden this long each.
constexpr std::uint32_t kCaretBlinkMs = 530;

// Tweens, routines, notifications, particles or a save due soon: the scene needs frames.
bool SceneBusy(const Scene& scene);
// The two lists show the same pixels.
bool SameDrawList(const DrawList& a, const DrawList& b);

// Seconds of game time in which the scene changes nothing by itself: 0 while something
// moves every frame (tweens, particles, notifications, a routine waiting a frame, a save
// due), the time until the first routine's wait is over, at most kWritingCheckSeconds
// while the store's writes are on their way, infinity when nothing runs.
double SceneQuietSeconds(const Scene& scene);
constexpr double kWritingCheckSeconds = 0.25;

// The window's frame clock: frames come at most once per display refresh, also while
// input streams in (a fast mouse sends several events per refresh: they are queued for
// the next frame, not each given a frame of its own), and the first frame after a rest
// waits out the period begun by the last one. While the scene only waits out seconds
// (a routine's pause, a hand moved in steps) the loop sleeps through them. A wait no
// longer than the longest step ends on one frame of its length; after a longer one, a
// frame a period before its end catches the clock up, so the frame in which it ends is an
// ordinary one and what starts then (a tween) begins with an ordinary step.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    FramePacer(Clock::duration period, float maxDt) : period_(period), maxDt_(maxDt) {}

    struct Decision {
        bool step = false;           // start a frame now
        bool rest = false;           // nothing to do: wait for input as long as you like
        Clock::duration wait{};      // otherwise: wait this long (for input or the frame)
    };
    // What the loop does at `now`, with input waiting or the scene busy (`wanted`), or
    // else with the scene quiet for `quiet` after the last frame began.
    Decision Next(Clock::time_point now, bool wanted, Clock::duration quiet = Clock::duration::max()) {
        dozeStep_ = false;
        if (!wanted && quiet != Clock::duration::max() && started_) {
            const auto longest = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(maxDt_));
            if (quiet > period_ + period_ / 2) {
                // A short wait (the hand's next step) is slept through whole and ends on one
                // frame no longer than the longest step; a long one wakes a period early.
                const Clock::duration span = quiet <= longest ? quiet : quiet - period_;
                if (now < last_ + span) return {false, false, last_ + span - now};
                dozeStep_ = true;
                dozeSpan_ = span;
                return {true, false, {}};
            }
            wanted = true;  // due within about a period: paced as usual
        }
        if (!wanted) {
            resting_ = true;
            return {false, true, {}};
        }
        if (started_ && now < due_) return {false, false, due_ - now};
        return {true, false, {}};
    }
    // A frame starts at `now`: its game time in seconds. After a rest it is one period;
    // after sleeping through a wait, the time slept (never past the wait's end).
    float Begin(Clock::time_point now) {
        float dt;
        if (!started_ || resting_) {
            dt = std::chrono::duration<float>(period_).count();
        } else if (dozeStep_) {
            dt = std::chrono::duration<float>(std::min(now - last_, dozeSpan_)).count();
        } else {
            dt = std::chrono::duration<float>(now - last_).count();
            dt = dt < maxDt_ ? dt : maxDt_;
        }
        // On time, the next frame is one period after this one was due; fallen behind
        // (or back from a rest), one period from now.
        due_ = started_ && !dozeStep_ && due_ + period_ > now ? due_ + period_ : now + period_;
        last_ = now;
        started_ = true;
        resting_ = false;
        dozeStep_ = false;
        return dt;
    }

private:
    Clock::duration period_;
    float maxDt_;
    Clock::time_point last_{}, due_{};
    bool started_ = false, resting_ = false;
    bool dozeStep_ = false;  // the step asked for ends a sleep through a wait
    Clock::duration dozeSpan_{};
};

}  // namespace zel
