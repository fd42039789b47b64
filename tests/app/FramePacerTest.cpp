// The window's frame clock on a made-up clock: a fast mouse gets one frame per display
// refresh, not one per event, and a tap after a rest is answered at once.
#include <gtest/gtest.h>

#include "app/FramePacing.h"

using namespace zel;
using namespace std::chrono;

namespace {

using Clock = FramePacer::Clock;
constexpr auto kPeriod = microseconds(1000000 / 60);

// Feeds events every `gap` for `length`, stepping whenever the pacer says so (events
// that find the frame not yet due wait for it, as the loop's event wait does).
int FramesFor(FramePacer& pacer, Clock::time_point start, Clock::duration gap, Clock::duration length) {
    int frames = 0;
    bool pending = false;
    Clock::time_point nextEvent = start;
    for (Clock::time_point now = start; now < start + length;) {
        if (now >= nextEvent) {
            pending = true;
            nextEvent += gap;
        }
        const FramePacer::Decision d = pacer.Next(now, pending);
        if (d.step) {
            pacer.Begin(now);
            pending = false;
            ++frames;
            continue;
        }
        // Sleep until the frame is due or the next event comes, whichever is first.
        now = d.rest ? nextEvent : std::min(now + d.wait, nextEvent);
    }
    return frames;
}

}  // namespace

TEST(FramePacerTest, AStreamOfInputGetsOneFramePerRefresh) {
    struct Case {
        const char* what;
        Clock::duration gap;
        int atMost;
    };
    for (const Case& c : {Case{"a 500 Hz mouse", microseconds(2000), 61}, Case{"a 1000 Hz mouse", microseconds(1000), 61},
                          Case{"a 120 Hz touch pad", microseconds(8333), 61}}) {
        FramePacer pacer(kPeriod, 1.f / 15);
        const int frames = FramesFor(pacer, Clock::time_point{} + seconds(10), c.gap, seconds(1));
        EXPECT_LE(frames, c.atMost) << c.what;
        EXPECT_GE(frames, 58) << c.what << ": every refresh still gets its frame";
    }
    // Slower input than the refresh: every event gets its own frame.
    FramePacer pacer(kPeriod, 1.f / 15);
    EXPECT_EQ(FramesFor(pacer, Clock::time_point{} + seconds(10), milliseconds(50), seconds(1)), 20);
}

TEST(FramePacerTest, ARestEndsWithAFrameAtOnceOfOnePeriod) {
    FramePacer pacer(kPeriod, 1.f / 15);
    Clock::time_point t = Clock::time_point{} + seconds(5);
    ASSERT_TRUE(pacer.Next(t, true).step);
    pacer.Begin(t);
    EXPECT_TRUE(pacer.Next(t + milliseconds(1), false).rest);
    // A tap two seconds later is answered at once, with one period of game time, not two
    // seconds (nor the longest step).
    t += seconds(2);
    ASSERT_TRUE(pacer.Next(t, true).step);
    EXPECT_FLOAT_EQ(pacer.Begin(t), duration<float>(kPeriod).count());
    // The next event, a millisecond after, waits for the refresh.
    const FramePacer::Decision d = pacer.Next(t + milliseconds(1), true);
    EXPECT_FALSE(d.step);
    EXPECT_EQ(d.wait, kPeriod - milliseconds(1));
    // A frame that came late is paced from when it started: the long step is clamped.
    t += seconds(1);
    ASSERT_TRUE(pacer.Next(t, true).step);
    EXPECT_FLOAT_EQ(pacer.Begin(t), 1.f / 15);
}
