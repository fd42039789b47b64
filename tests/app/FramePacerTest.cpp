// The window's frame clock on a made-up clock: a fast mouse gets one frame per display
// refresh, not one per event, and a tap after a rest is answered at once.
#include <gtest/gtest.h>

#include <cmath>

#include "app/FramePacing.h"
#include "../BareScene.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"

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

TEST(FramePacerTest, AWaitOfSecondsIsSleptThroughAndEndsOnAnOrdinaryFrame) {
    FramePacer pacer(kPeriod, 1.f / 15);
    Clock::time_point t = Clock::time_point{} + seconds(5);
    ASSERT_TRUE(pacer.Next(t, true).step);
    pacer.Begin(t);
    // The scene waits 600 ms (the hand resting): no frame until one period before.
    const auto quiet = milliseconds(600);
    const FramePacer::Decision d = pacer.Next(t + milliseconds(1), false, quiet);
    EXPECT_FALSE(d.step);
    EXPECT_FALSE(d.rest);
    EXPECT_EQ(d.wait, quiet - kPeriod - milliseconds(1));
    // That frame catches the game clock up in one step, longer than any step after a stall.
    const Clock::time_point wake = t + quiet - kPeriod;
    ASSERT_TRUE(pacer.Next(wake, false, quiet).step);
    EXPECT_FLOAT_EQ(pacer.Begin(wake), duration<float>(quiet - kPeriod).count());
    // The frame in which the wait ends comes one period later and is one period long, so a
    // tween that starts in it starts with an ordinary step.
    const auto left = kPeriod;
    EXPECT_EQ(pacer.Next(wake + milliseconds(1), false, left).wait, kPeriod - milliseconds(1));
    ASSERT_TRUE(pacer.Next(wake + kPeriod, false, left).step);
    EXPECT_FLOAT_EQ(pacer.Begin(wake + kPeriod), duration<float>(kPeriod).count());

    // Woken late (the machine was busy): the catching-up frame still ends short of the wait.
    t = wake + kPeriod;
    ASSERT_TRUE(pacer.Next(t + seconds(3), false, quiet).step);
    EXPECT_FLOAT_EQ(pacer.Begin(t + seconds(3)), duration<float>(quiet - kPeriod).count());
    // Input in the middle of a wait is answered at once with a step no longer than usual.
    t += seconds(3);
    EXPECT_FALSE(pacer.Next(t + milliseconds(200), false, quiet).step);
    ASSERT_TRUE(pacer.Next(t + milliseconds(300), true).step);
    EXPECT_FLOAT_EQ(pacer.Begin(t + milliseconds(300)), 1.f / 15);

    // A wait shorter than the longest step (the hand's next step) is one frame of its length.
    t += milliseconds(300);
    const auto step = milliseconds(50);
    EXPECT_EQ(pacer.Next(t + milliseconds(10), false, step).wait, milliseconds(40));
    ASSERT_TRUE(pacer.Next(t + step, false, step).step);
    EXPECT_FLOAT_EQ(pacer.Begin(t + step), duration<float>(step).count());
}

namespace {

class Waiter : public Behaviour<Waiter> {
public:
    float seconds = 0;  // 0: waits a frame, over and over
    void OnEnable() override { StartCoroutine(Wait()); }

private:
    Routine Wait() {
        for (;;) {
            if (seconds > 0)
                co_await WaitForSeconds{seconds};
            else
                co_await NextFrame{};
        }
    }
};

}  // namespace

TEST(FramePacerTest, TheSceneIsQuietUntilItsFirstRoutineWakes) {
    zel::testing::BareScene bare;
    Scene& scene = bare.scene;
    EXPECT_TRUE(std::isinf(SceneQuietSeconds(scene))) << "nothing runs";
    GameObject* slow = scene.CreateObject("slow");
    slow->AddComponent<Waiter>()->seconds = 2;
    slow->SetActive(false);
    slow->SetActive(true);
    GameObject* fast = scene.CreateObject("fast");
    fast->AddComponent<Waiter>()->seconds = 0.5f;
    fast->SetActive(false);
    scene.Frame(0.25f);
    EXPECT_NEAR(SceneQuietSeconds(scene), 1.75, 1e-6) << "the slow routine waits";
    fast->SetActive(true);
    EXPECT_NEAR(SceneQuietSeconds(scene), 0.5, 1e-6) << "the earliest wake counts";
    scene.TweenLocalMove(*slow, {10, 0, 0}, 1);
    EXPECT_EQ(SceneQuietSeconds(scene), 0) << "a tween moves every frame";
    scene.Frame(1.1f);
    EXPECT_GT(SceneQuietSeconds(scene), 0) << "the tween is over";
    GameObject* everyFrame = scene.CreateObject("every frame");
    everyFrame->AddComponent<Waiter>();
    everyFrame->SetActive(false);
    everyFrame->SetActive(true);
    EXPECT_EQ(SceneQuietSeconds(scene), 0) << "a routine waits for the next frame";
}

// A store whose writes are on their way: the window wakes a few times a second to hear how
// they went (a failure's notice must not wait for the player's next touch).
struct StoreWriting : PreferenceStore {
    bool busy = false;
    bool writing() const override { return busy; }
};

TEST(FramePacerTest, WritesOnTheirWayAreLookedAtAFewTimesASecond) {
    StoreWriting prefs;
    zel::testing::BareScene bare(&prefs);
    Scene& scene = bare.scene;
    EXPECT_TRUE(std::isinf(SceneQuietSeconds(scene)));
    prefs.busy = true;
    EXPECT_EQ(SceneQuietSeconds(scene), kWritingCheckSeconds);
    prefs.busy = false;
    EXPECT_TRUE(std::isinf(SceneQuietSeconds(scene)));
}
