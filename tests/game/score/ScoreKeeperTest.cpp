// The score keeper: the best score in the preference store and where pop-ups go.
#include "../../TestGame.h"
#include "game/score/CountUpScore.h"

using namespace zel;
using namespace zel::testing;

namespace {

struct ScoreKeeperTest : ::testing::Test {
};

// Counts the entries under this key in the recorded writes, whatever their value, so storing an
// equal best a second time would raise the count too.
int HighScoreWrites(const TestGame& s) {
    int n = 0;
    for (auto& [key, value] : s.ownPrefs.intWrites) n += key == "HighScore";
    return n;
}

}  // namespace

// Follows one best through a rise, a tie and a restart. ShowScore is called directly for the last
// two, after setting the score field by hand, so no placement adds points of its own.
TEST_F(ScoreKeeperTest, TheBestScoreIsRaisedLiveNeverLoweredAndNotRewrittenWhenEqual) {
    // A returning player whose best is 1.
    TestGame s(MainGame({MakeShape({"#", "#"})}));
    ScoreManager& sm = s.score();
    EXPECT_EQ(sm.bestScore, 1);
    EXPECT_EQ(sm.highScore->text, "1");
    // A best of 1 is already on the label here, yet nothing was written: showing the starting best
    // must not store it again.
    EXPECT_EQ(HighScoreWrites(s), 0);
    EXPECT_EQ(s.refs.scoreManager->gameObject().GetComponent<CountUpScore>()->TextScore->text, "0");

    s.Drag(0, 4, 4);  // two squares: 2 points
    EXPECT_EQ(s.store.GetInt("HighScore"), 2);
    EXPECT_EQ(sm.bestScore, 2);
    EXPECT_EQ(sm.highScore->text, "2");

    // The tie: score 2 meets best 2. The count stays at the single write made by the drag; a
    // comparison that also accepted equal scores would make it 2.
    sm.score = 2;
    sm.ShowScore(2);
    EXPECT_EQ(HighScoreWrites(s), 1);
    // A new game: the label drops to 0 at once, the best stays.
    sm.score = 0;
    sm.ShowScore(0);
    EXPECT_EQ(s.store.GetInt("HighScore"), 2);
    EXPECT_EQ(sm.highScore->text, "2");
    EXPECT_EQ(sm.bestScore, 2);
    EXPECT_EQ(s.refs.scoreManager->gameObject().GetComponent<CountUpScore>()->TextScore->text, "0");
}

TEST_F(ScoreKeeperTest, AStoredBestIsShownAtStart) {
    TestGame::Options o = MainGame({MakeShape({"#"})});
    o.storedBest = 500;
    TestGame s(std::move(o));
    EXPECT_EQ(s.score().bestScore, 500);
    EXPECT_EQ(s.score().highScore->text, "500");
    EXPECT_EQ(s.score().score, 0);
}

TEST_F(ScoreKeeperTest, OnNarrowScreensTheComboPopUpsKeepFixedPlacesAcross) {
    struct Case {
        int width;
        float numberX, wordX;
    };
    // Zero means not measured yet. The first width sets the gap and the second must match it; the
    // check for more than 300 is what holds the first one to a real distance.
    float apart = 0;  // from the word to the number; the same on every screen
    // The widths sit on both sides of the limit at 450, so moving the limit by one pixel either
    // way breaks a case.
    for (const Case c : {Case{449, 0, -50}, Case{450, 0, 0}}) {
        TestGame s(MainGame({MakeShape({"#"})}));
        s.scene->SetScreenSize(c.width, c.width * 16 / 9);
        // A press at a known place on the interface, away from any piece.
        const Vec2 pointerCanvas{-100, 300};
        const Vec2 screen = s.finger->ScreenOfCanvas(pointerCanvas);
        // ShowComboTextPro is given only the text, so its place has to come from the pointer. This
        // press makes that place known before the call.
        s.scene->PushPointer(PointerPhase::Down, screen);
        s.scene->PushPointer(PointerPhase::Up, screen);
        s.Frames(1);
        s.score().ShowComboTextPro("4");
        const Vec2 p = ScreenPointToLocalPointInRectangle(*s.refs.canvas, screen, *s.refs.uiCamera);
        // At 449 the word stands at the fixed x of -50. At 450 it stands 50 left of the press, so
        // a press at canvas x -100 puts it near -150. Only x is fixed on narrow screens; y is 100
        // above the press on both.
        const float wordX = c.width < 450 ? c.wordX : p.x - 50;
        const auto number = PopUps(s, "NumberCombo");
        ASSERT_EQ(number.size(), 1u);
        const float gap = number[0]->transform.localPosition.x - PopUps(s, "Combo")[0]->transform.localPosition.x;
        if (apart == 0) apart = gap;
        EXPECT_NEAR(gap, apart, 1e-2) << c.width;
        EXPECT_GT(gap, 300) << c.width;
        EXPECT_NEAR(number[0]->transform.localPosition.y, p.y + 100, 1e-2) << c.width;
        EXPECT_NEAR(PopUps(s, "Combo")[0]->transform.localPosition.x, wordX, 1e-2) << c.width;
        EXPECT_EQ(TextOf(number[0]), "4");
    }
}

// Both pop-ups are made with no frame between them, so a number shared by the two or read late
// would show the same text twice.
TEST_F(ScoreKeeperTest, EachScorePopUpKeepsTheNumberItWasMadeWith) {
    TestGame s(MainGame({MakeShape({"#"})}));
    s.score().ShowScoreTextPro(10, {0, 0, 0});
    s.score().ShowScoreTextPro(60, {0, 50, 0});
    const auto added = PopUps(s, "ScoreAdd");
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(TextOf(added[0]), "+10");
    EXPECT_EQ(TextOf(added[1]), "+60");
}
