// Counting labels: the steps of a count, drops, and a count cut short.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/score/CountUpScore.h"

using namespace zel;

namespace {

// Both counters write to the same label, so a test drives only one of them; otherwise their counts
// would mix.
struct CountingLabelTest : ::testing::Test {
    Log log;
    Random random;
    std::unique_ptr<Scene> scene;
    RichText* label = nullptr;
    CountUpScore* score = nullptr;
    CountUp* fromZero = nullptr;
    void SetUp() override {
        Services s;
        s.log = &log;
        s.random = &random;
        scene = std::make_unique<Scene>(s);
        GameObject* o = scene->CreateObject("Score");
        label = o->AddComponent<RichText>();
        // Not a number, so a test can tell a label nobody wrote to from one showing "0".
        label->text = "scene text";
        score = o->AddComponent<CountUpScore>();
        score->TextScore = label;
        fromZero = o->AddComponent<CountUp>();
        fromZero->TextScore = label;
    }
    // The label after the call and then after every frame, each change once.
    std::vector<std::string> Shown(int frames) {
        std::vector<std::string> out{label->text};
        for (int i = 0; i < frames; ++i) {
            scene->Frame(1.f / 60);
            if (label->text != out.back()) out.push_back(label->text);
        }
        return out;
    }
    // The last value is the target itself, however uneven the final step: Steps(34, 1000, 34) goes
    // up to 986 and then to 1000, 30 values in all.
    static std::vector<std::string> Steps(int from, int to, int step) {
        std::vector<std::string> out;
        for (int v = from; v < to; v += step) out.push_back(std::to_string(v));
        out.push_back(std::to_string(to));
        return out;
    }
};

}  // namespace

TEST_F(CountingLabelTest, ARiseCountsInEvenStepsOneEveryThirtiethOfASecond) {
    struct Case {
        int target, step, count;
    };
    // The step is the rise divided by 30 and rounded up: 100 / 30 gives 4, and 100 / 4 makes 25
    // steps.
    for (const Case c : {Case{10, 1, 10}, Case{100, 4, 25}, Case{1000, 34, 30}}) {
        score->SetValue(0);
        scene->Frame(1.f / 60);
        score->SetValue(c.target);
        EXPECT_EQ(label->text, std::to_string(c.step)) << "first step at once";
        // Two frames for each step and a few to spare, so a count running past its target would
        // show up.
        const auto shown = Shown(2 * c.count + 4);
        EXPECT_EQ(shown, Steps(c.step, c.target, c.step)) << c.target;
        EXPECT_EQ(static_cast<int>(shown.size()), c.count);
    }
}

TEST_F(CountingLabelTest, NothingIsWrittenForNoChangeAndADropIsShownAtOnce) {
    // The score already stands at 0, so this is no change and the scene's text stays.
    score->SetValue(0);
    EXPECT_EQ(label->text, "scene text");
    score->SetValue(500);
    Shown(70);
    EXPECT_EQ(label->text, "500");
    score->SetValue(0);
    EXPECT_EQ(label->text, "0");
}

TEST_F(CountingLabelTest, ACountCutShortResumesFromThePreviousTargetNotFromTheScreen) {
    score->SetValue(500);  // steps of 17
    for (int i = 0; i < 10; ++i) scene->Frame(1.f / 60);
    ASSERT_LT(std::stoi(label->text), 500);
    score->SetValue(600);
    // The label shows only about 100 by now, yet the new count leaves from 500: a rise of 100 has
    // steps of 4, so 504 comes first.
    EXPECT_EQ(label->text, "504");
    EXPECT_EQ(Shown(60), Steps(504, 600, 4));
}

TEST_F(CountingLabelTest, TwoCountsInOneFrameLeaveOnlyTheSecondRunning) {
    score->SetValue(50);
    score->SetValue(80);
    // The second count rises from 50 to 80 in steps of 1. Had the first kept running, its values
    // from 2 upwards would turn up among these.
    EXPECT_EQ(Shown(80), Steps(51, 80, 1));
}

TEST_F(CountingLabelTest, CountUpAlwaysStartsFromZero) {
    fromZero->SetValue(30);
    Shown(70);
    EXPECT_EQ(label->text, "30");
    fromZero->SetValue(20);
    // Down from 30, which CountUpScore would show at once; here the count begins again from 0.
    EXPECT_EQ(label->text, "1");
    // A target below zero leaves nothing to count up to, so it is shown directly.
    fromZero->SetValue(-5);
    EXPECT_EQ(label->text, "-5");
}
