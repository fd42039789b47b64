// Line clearing and the scoring and streak rules, played through real drops.
#include <algorithm>
#include <cmath>

#include "../../TestGame.h"

using namespace zel;
using namespace zel::testing;

namespace {

// Plays pieces onto a full game board and compares the score, streak, sounds, pop-ups, particle
// bursts and camera with fixed numbers. A test builds its own TestGame and then a LinePlayer that
// refers to it, so no board or streak carries over. Place takes the number of lines the drop is to
// clear, with 0 for a drop that clears nothing. The score manager carries the streak between
// drops: totalCombo counts its clears, and normal counts the placements since the last clear.
const ShapeData kSingle = MakeShape({"#"});

struct ClearingTest : ::testing::Test {
};

}  // namespace

TEST_F(ClearingTest, PointsStreakAndFeedbackFollowTheClearingTable) {
    struct Case {
        const char* name;
        std::vector<int> lines;  // lines cleared by each placement, in order
        int totalCombo, scoreCombo, gain;
        bool heart;
        const char* comboText;  // nullptr: the first clear's score pop-up instead
    };
    // scoreCombo is a base for the lines cleared at once (1: 10, 2: 20, 3: 60, 6: 300) times
    // totalCombo, so two lines on the third clear give 20 * 3 = 60. The gain is higher by 1, 3 or
    // 9, the points for the placement itself. The combo text is totalCombo - 1, except that a
    // second clear shows a blank.
    const Case cases[] = {
        {"first clear, one row", {1}, 1, 10, 11, false, nullptr},
        {"first clear, row and column", {2}, 1, 20, 21, false, nullptr},
        {"first clear, three rows", {3}, 1, 60, 63, false, nullptr},
        {"first clear, six lines", {6}, 1, 300, 309, false, nullptr},
        {"second clear", {1, 1}, 2, 20, 21, false, " "},
        {"third clear, two lines", {1, 1, 2}, 3, 60, 61, true, "2"},
        {"fourth clear", {1, 1, 1, 1}, 4, 40, 41, true, "3"},
        {"two empty placements keep the streak", {1, 0, 0, 1}, 2, 20, 21, false, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame s(MainGame({kSingle}));
        LinePlayer play{s};
        // Plays all but the last placement, which is the one measured. A case with a single entry
        // skips the loop, so its first clear is the one checked.
        for (std::size_t i = 0; i + 1 < c.lines.size(); ++i) {
            play.Place(c.lines[i]);
            s.Seconds(2.5f);  // earlier pop-ups and shakes are over
        }
        const int before = s.score().score;
        // Throws away the sounds heard so far, so that the later count sees just the final
        // placement.
        s.Sounds();
        play.Place(c.lines.back());
        const ScoreManager& sm = s.score();
        const int n = c.lines.back();
        EXPECT_EQ(sm.completedLines, n);
        EXPECT_EQ(sm.totalCombo, c.totalCombo);
        EXPECT_EQ(sm.normal, 0);
        EXPECT_EQ(sm.scoreCombo, c.scoreCombo);
        EXPECT_EQ(sm.score - before, c.gain);
        EXPECT_EQ(s.refs.heart->activeSelf(), c.heart);
        EXPECT_EQ(TestGame::Count(s.Sounds(), "combo" + std::to_string(c.totalCombo)), 1);
        // Only the squares of the placements that cleared nothing are left.
        EXPECT_EQ(s.OccupiedCount(), static_cast<int>(std::count(c.lines.begin(), c.lines.end(), 0)));

        const Vec3 cam = s.refs.camera->transform.localPosition;
        EXPECT_EQ(cam.z, -10);
        // The shake starts with the third clear of a streak, as the heart does. It moves x and y
        // by at most 3 and must leave z at -10.
        EXPECT_EQ(cam.x != 0 || cam.y != 0, c.totalCombo >= 3) << "camera shake";
        EXPECT_LE(std::fabs(cam.x), 3);
        EXPECT_LE(std::fabs(cam.y), 3);

        if (!c.comboText) {
            const auto added = PopUps(s, "ScoreAdd");
            ASSERT_EQ(added.size(), 1u);
            // The pop-up shows scoreCombo without the placement points: "+10" while the score
            // rises by 11.
            EXPECT_EQ(TextOf(added[0]), "+" + std::to_string(c.scoreCombo));
            const Vec2 release = play.ReleasePoint();
            // Over the release point; near the screen's edge moved inward just enough to be seen whole.
            const float x = added[0]->transform.localPosition.x;
            // From 300 units off centre, the pop-up may be pulled inward by less than 120: a
            // release at x = 350 allows a distance between 230 and 350. The height is 100 above
            // the release either way.
            if (std::fabs(release.x) < 300) {
                EXPECT_NEAR(x, release.x, 1e-3);
            } else {
                EXPECT_LT(std::fabs(x), std::fabs(release.x));
                EXPECT_GT(std::fabs(x), std::fabs(release.x) - 120);
            }
            EXPECT_NEAR(added[0]->transform.localPosition.y, release.y + 100, 1e-3);
            EXPECT_TRUE(PopUps(s, "NumberCombo").empty());
        } else {
            EXPECT_TRUE(PopUps(s, "ScoreAdd").empty());
            const auto number = PopUps(s, "NumberCombo");
            ASSERT_EQ(number.size(), 1u);
            EXPECT_EQ(TextOf(number[0]), c.comboText);
            EXPECT_EQ(PopUps(s, "Combo").size(), 1u);
        }
        // The shake must be over within a second and put the camera back exactly, with no drift
        // left behind.
        s.Seconds(1);
        EXPECT_EQ(s.refs.camera->transform.localPosition, (Vec3{0, 0, -10}));
    }
}

TEST_F(ClearingTest, TheThirdPlacementWithoutAClearEndsTheStreakAndHidesTheHeart) {
    TestGame s(MainGame({kSingle}));
    LinePlayer play{s};
    // Three clears bring the streak to 3, and the two misses after them are still tolerated.
    for (int lines : {1, 1, 1, 0, 0}) play.Place(lines);
    EXPECT_EQ(s.score().totalCombo, 3);
    EXPECT_TRUE(s.refs.heart->activeSelf());
    const int before = s.score().score;
    play.Place(0);
    EXPECT_EQ(s.score().totalCombo, 0);
    // The miss that ends the streak is counted too, so normal stands at 3 here, whereas a clear
    // sets it to 0. The placement still earns its own point.
    EXPECT_EQ(s.score().normal, 3);
    EXPECT_EQ(s.score().completedLines, 0);
    EXPECT_FALSE(s.refs.heart->activeSelf());
    EXPECT_EQ(s.score().score - before, 1);
}

TEST_F(ClearingTest, ACellWhereAFullRowAndColumnCrossBurstsTwiceInThePiecesColour) {
    TestGame s(MainGame({kSingle}));
    LinePlayer play{s};
    // One square in colour 6 completes row 3 and column 5 together, so cell (3, 5) belongs to both
    // lines.
    play.Place(2, 6);
    const GridSquare& crossing = s.cell(3, 5);
    const GridSquare& rowOnly = s.cell(3, 0);
    const GridSquare& columnOnly = s.cell(7, 5);
    // Each completed line emits 3 particles per cell, so the crossing gets 3 + 3 = 6.
    EXPECT_EQ(crossing.ps->emittedTotal(), 6);
    EXPECT_EQ(rowOnly.ps->emittedTotal(), 3);
    EXPECT_EQ(columnOnly.ps->emittedTotal(), 3);
    EXPECT_EQ(rowOnly.ps->shapeRotation, (Vec3{107, 0, 0}));
    EXPECT_EQ(columnOnly.ps->shapeRotation, (Vec3{100, 90, 0}));
    // The preview left the piece's colour in the overlays, and the burst takes it.
    for (const GridSquare* c : {&crossing, &rowOnly, &columnOnly}) {
        EXPECT_EQ(c->ps->startFrame, s.art.Palette(6));
        EXPECT_FALSE(c->SquareOccupied || c->Selected || c->isCheck);
        EXPECT_FALSE(c->activeImage->gameObject().activeSelf());
    }
    EXPECT_EQ(s.cell(4, 4).ps->emittedTotal(), 0);
}

TEST_F(ClearingTest, AStreakOfSixteenClearsPlaysTheFifteenthComboClipFromTheFifteenthOn) {
    TestGame s(MainGame({kSingle}));
    LinePlayer play{s};
    for (int k = 1; k <= 16; ++k) {
        // Clears 15 and 16 share a clip, so without emptying the log first the last round would
        // count it twice.
        s.Sounds();
        play.Place(1);
        const auto sounds = s.Sounds();
        const std::string expected = "combo" + std::to_string(std::min(k, 15));
        EXPECT_EQ(TestGame::Count(sounds, expected), 1) << "clear " << k;
        EXPECT_EQ(s.score().totalCombo, k);
    }
    // Only the clip number stops at 15. The multiplier goes on: 10 * 16 = 160.
    EXPECT_EQ(s.score().scoreCombo, 160);
}

TEST_F(ClearingTest, TheTrayIsRefilledBeforeTheLastPiecesLineIsCleared) {
    TestGame s(MainGame({kSingle}));
    LinePlayer play{s};
    struct Witness {
        TestGame* s;
        // No board can give -1, so the check also fails if the event never fires.
        int occupiedAtRefill = -1;
        void Hear() { occupiedAtRefill = s->OccupiedCount(); }
    } witness{&s};
    play.Place(0);
    play.Place(0);
    // Subscribed after two of the tray's three pieces are down, so the witness hears the refill
    // that the third one triggers.
    GameEvents::Of(*s.scene).RequestNewShape.Subscribe(&witness, &Witness::Hear);
    play.Place(1);
    GameEvents::Of(*s.scene).RequestNewShape.Unsubscribe(&witness, &Witness::Hear);
    EXPECT_EQ(witness.occupiedAtRefill, 2 + 8);  // the full row is still there
    EXPECT_EQ(s.OccupiedCount(), 2);
}
