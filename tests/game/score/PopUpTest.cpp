// The pop-up chain after a clear, on the scene's fixed clock.
#include <cmath>

#include "../../TestGame.h"

using namespace zel;
using namespace zel::testing;

namespace {

struct PopUpTest : ::testing::Test {
};

// Steps frames until a copy named `name` shows up; answers the frames it took (-1: never).
int FramesUntil(TestGame& s, const std::string& name, int limit) {
    for (int i = 0; i <= limit; ++i) {
        if (!PopUps(s, name).empty()) return i;
        s.Frames(1);
    }
    return -1;
}

}  // namespace

TEST_F(PopUpTest, AFirstClearShowsThePointsThenPraiseForTwoToSixLines) {
    struct Case {
        int lines;
        const char* clip;
        const char* word;
    };
    const Case cases[] = {{1, nullptr, nullptr}, {2, "cheer2", "Great"}, {3, "cheer3", "Amazing"}, {6, "cheer6", "Incredible"}};
    const char* words[] = {"Great", "Amazing", "Terrific", "Fantastic", "Incredible"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        TestGame s(MainGame({MakeShape({"#"})}));
        LinePlayer play{s};
        play.Place(c.lines);
        const auto added = PopUps(s, "ScoreAdd");
        ASSERT_EQ(added.size(), 1u);
        const Vec3 at = added[0]->transform.localPosition;
        s.Sounds();
        s.Frames(4);  // 0.067 s: not yet
        for (const char* w : words) EXPECT_TRUE(PopUps(s, w).empty()) << w;
        s.Frames(3);  // 0.117 s
        const auto sounds = s.Sounds();
        for (const char* clip : {"cheer2", "cheer3", "cheer4", "cheer5", "cheer6"})
            EXPECT_EQ(TestGame::Count(sounds, clip), c.clip && std::string(c.clip) == clip) << clip;
        for (const char* w : words) {
            const auto copies = PopUps(s, w);
            const bool expected = c.word && std::string(c.word) == w;
            ASSERT_EQ(copies.size(), expected ? 1u : 0u) << w;
            if (expected) {
                EXPECT_EQ(TextOf(copies[0]), w);
                // 100 below the points; a long word near the edge is moved inward to be seen whole.
                const Vec3 p = copies[0]->transform.localPosition;
                EXPECT_EQ(p.y, at.y - 100);
                EXPECT_LE(std::fabs(p.x), std::fabs(at.x) + 1e-3);
            }
        }
        s.Seconds(1.0f);  // about 1.12 s after the clear
        EXPECT_EQ(PopUps(s, "ScoreAdd").size(), 1u);
        s.Seconds(0.15f);
        EXPECT_TRUE(PopUps(s, "ScoreAdd").empty());
        for (const char* w : words) EXPECT_TRUE(PopUps(s, w).empty()) << w;
    }
}

TEST_F(PopUpTest, ALaterClearShowsTheComboThenAboutASecondLaterItsPointsToTheLeft) {
    TestGame s(MainGame({MakeShape({"#"})}));
    LinePlayer play{s};
    play.Place(1);
    s.Seconds(2.5f);
    play.Place(2);  // second clear of the streak: 2 x 20
    const auto number = PopUps(s, "NumberCombo");
    const auto word = PopUps(s, "Combo");
    ASSERT_EQ(number.size(), 1u);
    ASSERT_EQ(word.size(), 1u);
    EXPECT_EQ(TextOf(number[0]), " ");
    EXPECT_EQ(TextOf(word[0]), "Combo");
    const Vec2 release = play.ReleasePoint();
    const Vec3 placed = number[0]->transform.localPosition;
    const Vec3 wordAt = word[0]->transform.localPosition;
    // The word a little left of the release (here nudged left so the number beside it
    // stays on screen), the number well right of the word, both 100 above.
    EXPECT_LE(wordAt.x, release.x - 50 + 1e-3);
    EXPECT_GT(wordAt.x, release.x - 100);
    EXPECT_GT(placed.x - wordAt.x, 280);
    EXPECT_NEAR(placed.y, release.y + 100, 1e-3);
    EXPECT_NEAR(wordAt.y, release.y + 100, 1e-3);

    const int frames = FramesUntil(s, "ScoreAdd", 120);
    EXPECT_GE(frames, 59);  // 1.0 s: 0.8 s grow and hold, then 0.3 s of drift, less a frame
    EXPECT_LE(frames, 61);
    EXPECT_TRUE(PopUps(s, "NumberCombo").empty());
    const auto added = PopUps(s, "ScoreAdd");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(TextOf(added[0]), "+40");
    EXPECT_NEAR(added[0]->transform.localPosition.x, placed.x - 130, 1e-3);
    EXPECT_NEAR(added[0]->transform.localPosition.y, placed.y, 1e-3);
    EXPECT_TRUE(PopUps(s, "Combo").empty());
    s.Frames(7);
    EXPECT_EQ(PopUps(s, "Great").size(), 1u);
}

TEST_F(PopUpTest, PendingPopUpsReadThePointsAndLinesOfTheLatestClear) {
    TestGame s(MainGame({MakeShape({"#"})}));
    LinePlayer play{s};
    play.Place(1);
    s.Seconds(2.5f);
    play.Place(1);  // scoreCombo 20, its number pop-up pending
    s.Seconds(0.3f);
    play.Place(1);  // scoreCombo 30 before the first number hands over
    ASSERT_EQ(s.score().scoreCombo, 30);
    ASSERT_GE(FramesUntil(s, "ScoreAdd", 120), 0);
    EXPECT_EQ(TextOf(PopUps(s, "ScoreAdd").front()), "+30");

    // A two-line clear whose praise is pending when a placement without a clear lands.
    s.Seconds(3);
    play.Place(2);
    s.Seconds(0.4f);
    s.Hold(play.slot, 7, 7);
    ASSERT_GE(FramesUntil(s, "ScoreAdd", 120), 0);
    s.Release();
    ASSERT_EQ(s.score().completedLines, 0);
    s.Frames(10);
    EXPECT_TRUE(PopUps(s, "Great").empty());
}
