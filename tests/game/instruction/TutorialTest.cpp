// The first-run tutorial played through pointer events: the three steps and their
// scores, refused drops, restarts, and the hand-over to the main game.
#include <set>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../../TestGame.h"
#include "engine/draw.h"
#include "game/events/GameEvents.h"
#include "game/instruction/GridInstruc.h"
#include "game/instruction/GridSquareInstr.h"
#include "game/instruction/ShapeInstr.h"
#include "game/instruction/ShapeStorageInstr.h"

using namespace zel;
using namespace zel::testing;

namespace {

struct TutorialTest : LaunchTest {
    void SetUp() override {
        LaunchTest::SetUp();
        Launch();
    }

    GridInstruc& board() const { return *s->refs.gridInstruc; }
    ShapeInstr& piece() const { return *s->refs.shapeStorageInstr->shapeList[0]; }
    int score() const { return ScoreManager::Ins(*s->scene)->score; }

    Vec2 CellCentre(int index) const {
        return {kTutorialBoardOrigin.x + (index % 8) * kTutorialCellStep, kTutorialBoardOrigin.y + (index / 8) * kTutorialCellStep};
    }
    // Drags the tray piece so that the centre of its squares lies over cell `index`.
    void DropPieceOn(int index) {
        const Vec2 centre = CellCentre(index);
        const Vec2 pointer{centre.x - piece().offset.x, centre.y - piece().offset.y};
        s->DragOnScreen(s->ScreenOf(piece().gameObject()), s->ScreenOfDesign(pointer));
    }
    std::vector<int> Occupied() const {
        std::vector<int> out;
        for (const GridSquareInstr* c : board().cells())
            if (c->SquareOccupied) out.push_back(c->SquareIndex);
        return out;
    }
    std::vector<int> Without(std::vector<int> all, const std::vector<int>& gap) const {
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [&](int i) { return std::find(gap.begin(), gap.end(), i) != gap.end(); }),
                  all.end());
        return all;
    }
    bool HandShown() const { return s->Shown(board().hand); }
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& st : s->audio.TakeNew()) out.push_back(st.clip);
        return out;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    }
    // The cells of a step's pattern: every cell of the 8 x 8 rectangle given, minus the gap.
    static std::vector<int> Cells(std::initializer_list<std::pair<int, int>> rowColumnRanges) {
        std::vector<int> out;
        for (auto [lo, hi] : rowColumnRanges)
            for (int i = lo; i <= hi; ++i) out.push_back(i);
        std::sort(out.begin(), out.end());
        return out;
    }
};

std::vector<int> Step1Pattern() {
    std::vector<int> v;
    for (int r = 0; r < 8; ++r)
        if (r != 3)
            for (int c = 3; c <= 5; ++c) v.push_back(8 * r + c);
    std::sort(v.begin(), v.end());
    return v;
}
std::vector<int> Step2Pattern() {
    std::vector<int> v;
    for (int r = 2; r <= 4; ++r)
        for (int c = 0; c < 8; ++c)
            if (c != 4) v.push_back(8 * r + c);
    return v;
}
std::vector<int> Step3Pattern() {
    std::vector<int> v;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool column = (c == 3 || c == 4) && (r < 3 || r > 4);
            const bool row = (r == 3 || r == 4) && (c < 3 || c > 4);
            if (column || row) v.push_back(8 * r + c);
        }
    return v;
}

}  // namespace

TEST_F(TutorialTest, AFirstRunPlaysThreeStepsIntoTheMainGame) {
    ASSERT_TRUE(s->Shown(s->refs.instructionGame));
    EXPECT_FALSE(s->Shown(s->refs.mainGame));
    s->Tap("GameManager.Play");
    EXPECT_EQ(Occupied(), Step1Pattern());
    EXPECT_TRUE(HandShown());
    // Each step has a line of its own above the board, and the end a "well done".
    auto hint = [&] {
        s->Frames(1);
        return s->refs.instructionGame->FindChild("Hint")->GetComponent<Text>()->text;
    };
    std::set<std::string> lines{hint()};
    EXPECT_EQ(piece().CurrentShapeData.rows, 1);
    EXPECT_EQ(piece().TotalSquareNumber, 3);
    Sounds();

    DropPieceOn(28);
    EXPECT_EQ(score(), 63);
    EXPECT_EQ(prefs.GetInt("HighScore"), 63);
    EXPECT_FALSE(Has(Sounds(), "put"));
    EXPECT_TRUE(Occupied().empty());
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(piece().CurrentShapeData.columns, 1) << "the step-2 piece is dealt at once";
    s->Seconds(0.9);
    EXPECT_TRUE(Occupied().empty());
    s->Seconds(0.2);
    EXPECT_EQ(Occupied(), Step2Pattern());
    EXPECT_TRUE(HandShown());
    lines.insert(hint());

    DropPieceOn(28);
    EXPECT_EQ(score(), 186);
    s->Seconds(1.05);
    EXPECT_EQ(Occupied(), Step3Pattern());
    lines.insert(hint());
    EXPECT_EQ(lines.size(), 3u) << "the three steps share a line";
    EXPECT_FALSE(s->Shown(s->refs.heart));

    // The 2 x 2 piece's centre lies on the corner shared by cells 27, 28, 35, 36.
    const Vec2 a = CellCentre(27), b = CellCentre(36);
    const Vec2 centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
    s->DragOnScreen(s->ScreenOf(piece().gameObject()),
            s->ScreenOfDesign({centre.x - piece().offset.x, centre.y - piece().offset.y}));
    EXPECT_EQ(score(), 550);
    EXPECT_EQ(prefs.GetInt("HighScore"), 550);
    EXPECT_TRUE(s->Shown(s->refs.heart));
    EXPECT_FALSE(HandShown());
    EXPECT_TRUE(s->gm().checkInstr);
    EXPECT_FALSE(s->Shown(&piece()));
    s->Seconds(1.9);
    EXPECT_TRUE(s->Shown(s->refs.instructionGame));
    EXPECT_EQ(hint().rfind("Well done", 0), 0u) << "the end says nothing";
    s->Seconds(0.2);
    EXPECT_FALSE(s->Shown(s->refs.instructionGame));
    EXPECT_TRUE(s->Shown(s->refs.mainGame));
    EXPECT_TRUE(s->gm().checkMain);
    for (const auto& l : s->log.lines()) EXPECT_NE(l.text, "game Over");
}

TEST_F(TutorialTest, ADropBesideTheGapIsRefusedAndTheHandComesBack) {
    s->Tap("GameManager.Play");
    Sounds();
    DropPieceOn(27);  // covers 26, 27, 28: only two cells of the gap
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(Occupied(), Step1Pattern());
    EXPECT_TRUE(piece().IsOnStartPosition());
    EXPECT_TRUE(Has(Sounds(), "back"));
    EXPECT_TRUE(HandShown());
    DropPieceOn(28);
    EXPECT_EQ(score(), 63);
}

// A hover the drop would refuse is never drawn: sliding off the gap hides every hover.
TEST_F(TutorialTest, SlidingFromTheGapToBesideItShowsNoHoverAndTheDropIsRefused) {
    s->Tap("GameManager.Play");
    // `cells` to the right of the centre of cell `index`.
    auto pointerOn = [&](int index, float cells = 0) {
        const Vec2 c = CellCentre(index);
        return s->ScreenOfDesign({c.x + cells * kTutorialCellStep - piece().offset.x, c.y - piece().offset.y});
    };
    auto shownHovers = [&] {
        std::vector<int> out;
        for (const GridSquareInstr* c : board().cells())
            if (c->CanWeUseThisSquare().first) out.push_back(c->SquareIndex);
        return out;
    };
    s->scene->PushPointer(PointerPhase::Down, s->ScreenOf(piece().gameObject()));
    s->Frames(1);
    s->scene->PushPointer(PointerPhase::Move, pointerOn(28));
    s->Frames(3);
    EXPECT_EQ(shownHovers(), (std::vector<int>{27, 28, 29}));
    // Over the seams the squares touch the gap's three cells and their right neighbours.
    s->scene->PushPointer(PointerPhase::Move, pointerOn(28, 0.6f));
    s->Frames(3);
    EXPECT_EQ(shownHovers(), (std::vector<int>{27, 28, 29, 30}));
    // A little further the left square has left the gap; the other two stay on their cells.
    s->scene->PushPointer(PointerPhase::Move, pointerOn(28, 0.8f));
    s->Frames(3);
    EXPECT_TRUE(shownHovers().empty()) << ::testing::PrintToString(shownHovers());
    s->scene->PushPointer(PointerPhase::Up, pointerOn(28, 0.8f));
    s->Frames(1);
    EXPECT_EQ(score(), 0);
    EXPECT_TRUE(piece().IsOnStartPosition());
    EXPECT_TRUE(shownHovers().empty());
}

// A player's flick: two motion events and the release in the same frame.
TEST_F(TutorialTest, AFlickOntoEachStepsGapIsPlaced) {
    s->Tap("GameManager.Play");
    const int scores[] = {63, 186, 550};
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step + 1);
        Vec2 centre = CellCentre(28);
        if (step == 2) {
            const Vec2 a = CellCentre(27), b = CellCentre(36);
            centre = {(a.x + b.x) / 2, (a.y + b.y) / 2};
        }
        const Vec2 from = s->ScreenOf(piece().gameObject());
        const Vec2 to = s->ScreenOfDesign({centre.x - piece().offset.x, centre.y - piece().offset.y});
        s->scene->PushPointer(PointerPhase::Down, from);
        s->scene->PushPointer(PointerPhase::Move, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        s->scene->PushPointer(PointerPhase::Move, to);
        s->scene->PushPointer(PointerPhase::Up, to);
        s->Frames(1);
        EXPECT_EQ(score(), scores[step]);
        s->Seconds(1.1);
    }
}

TEST_F(TutorialTest, TheHintSaysWhatToDoAndTheHandTravelsFromThePieceToTheGap) {
    s->Tap("GameManager.Play");
    DrawList list;
    BuildDrawList(*s->scene, s->scene->screenWidth(), s->scene->screenHeight(), list);
    bool hint = false;
    for (const DrawItem& item : list.items) hint = hint || item.text == "Drag the piece into the gap";
    EXPECT_TRUE(hint);
    // The hand's fingertip sits up and left of its centre, as drawn.
    const GameObject& hand = board().hand->gameObject();
    auto tip = [&] {
        const Vec3 c = hand.transform.localPosition;
        return Vec2{c.x - 40, c.y + 70};
    };
    auto distance = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    const Vec3 pieceAt = piece().transform().localPosition;
    const Vec2 gap = CellCentre(28);
    float nearPiece = 1e9f, nearGap = 1e9f;
    int arrivals = 0;
    bool atGap = false;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        ASSERT_TRUE(HandShown());
        nearPiece = std::min(nearPiece, distance(tip(), {pieceAt.x, pieceAt.y}));
        const bool there = distance(tip(), gap) < 10;
        nearGap = std::min(nearGap, distance(tip(), gap));
        arrivals += there && !atGap;
        atGap = there;
        s->Frames(1);
    }
    EXPECT_LT(nearPiece, 10) << "the hand starts over the piece";
    EXPECT_LT(nearGap, 10) << "the hand reaches the gap";
    EXPECT_GE(arrivals, 2) << "and does it again";
}

TEST_F(TutorialTest, UnderTheHomeScreenTheHandRestsAndNothingRuns) {
    // The first launch shows home over the tutorial board: nothing there may animate, or
    // the window keeps redrawing what no one sees.
    ASSERT_TRUE(s->Shown(s->refs.instructionGame));
    auto expectAtRest = [&](const char* when) {
        s->Seconds(3);
        EXPECT_FALSE(HandShown()) << when;
        EXPECT_FALSE(s->scene->HasRunningTweens()) << when;
        EXPECT_FALSE(s->scene->HasRunningRoutines()) << when;
    };
    expectAtRest("at the first launch");
    s->Tap("GameManager.Play");
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(s->scene->HasRunningRoutines());

    // Back home from the pause panel in the middle of step two, its step still due.
    DropPieceOn(28);
    ASSERT_EQ(score(), 63);
    s->Tap("GameManager.ShowPause");
    s->Tap("GameManager.HomeBtn");
    expectAtRest("back home in step two");
    s->Tap("GameManager.Play");
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(Occupied(), Step1Pattern());
}

TEST_F(TutorialTest, APlayDuringTheFirstStepBringsTheFirstStepBack) {
    // Without the restart flag off at launch, Play would empty the board and deal the
    // second step's piece onto it.
    s->Tap("GameManager.Play");
    EXPECT_EQ(Occupied(), Step1Pattern());
    EXPECT_EQ(piece().TotalSquareNumber, 3);
    EXPECT_EQ(piece().CurrentShapeData.rows, 1);
    EXPECT_EQ(s->refs.shapeStorageInstr->i, 1);
}

TEST_F(TutorialTest, RestartFromPauseDuringStepTwoRedrawsStepOne) {
    s->Tap("GameManager.Play");
    DropPieceOn(28);
    s->Seconds(1.1);
    ASSERT_EQ(Occupied(), Step2Pattern());
    s->Tap("GameManager.ShowPause");
    s->Tap("GameManager.Repaly");
    EXPECT_FALSE(s->Shown(s->refs.pause));
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(Occupied(), Step1Pattern());
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(piece().CurrentShapeData.rows, 1);
    DropPieceOn(28);
    EXPECT_EQ(score(), 63);
}

TEST_F(TutorialTest, ARestartDuringThePauseBeforeAStepIsNotPaintedOver) {
    s->Tap("GameManager.Play");
    DropPieceOn(28);
    s->Seconds(0.5);  // step 2's routine still waiting
    s->Tap("GameManager.ShowPause");
    s->Tap("GameManager.Repaly");
    s->Seconds(1.5);
    EXPECT_EQ(Occupied(), Step1Pattern());
    DropPieceOn(28);
    EXPECT_EQ(score(), 63);
}

TEST_F(TutorialTest, NoDropIsTakenDuringThePauseBetweenSteps) {
    s->Tap("GameManager.Play");
    DropPieceOn(28);
    ASSERT_EQ(score(), 63);
    Sounds();
    DropPieceOn(28);  // the step-2 piece over the step-2 gap, on the still empty board
    EXPECT_EQ(score(), 63);
    EXPECT_TRUE(Occupied().empty());
    EXPECT_TRUE(piece().IsOnStartPosition());
    EXPECT_TRUE(Has(Sounds(), "back"));
    s->Seconds(1.1);
    EXPECT_EQ(Occupied(), Step2Pattern());
    DropPieceOn(28);
    EXPECT_EQ(score(), 186);
}

TEST_F(TutorialTest, TheNextLaunchAfterOneAcceptedDropStartsInTheMainGame) {
    s->Tap("GameManager.Play");
    DropPieceOn(28);
    Launch();
    EXPECT_TRUE(s->Shown(s->refs.mainGame));
    EXPECT_FALSE(s->Shown(s->refs.instructionGame));
    EXPECT_TRUE(s->gm().checkMain);
    EXPECT_TRUE(s->gm().checkInstr);
}
