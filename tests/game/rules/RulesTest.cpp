// The rules on their own: fit and cover, the scoring table with the streak, the refill's
// walk of the catalogue, a move's order (refill before the clear, fit test after it), and
// the replay checker's refusals. No scene: each case is a board, a move and what follows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

#include "engine/random.h"
#include "game/record/Replay.h"
#include "game/rules/GameModel.h"
#include "game/rules/ReplayCheck.h"
#include "game/shape/ShapeCatalogue.h"
#include "ShapeText.h"

namespace zel {
namespace {

using testing_aids::Cells;
using testing_aids::Shape;

// Every cell taken but `free`.
CellMask AllBut(std::initializer_list<int> free) { return ~Cells(free); }

const std::vector<PieceShape>& RealCatalogue() {
    static const std::vector<PieceShape> shapes =
        ToPieceShapes(LoadShapeCatalogue(DefaultShapeCataloguePath(ZELLORA_SOURCE_DIR "/assets")));
    return shapes;
}

TEST(PieceShapeTest, CoversTheCellsBelowAndRightOfItsTopLeft) {
    const struct {
        const char* pattern;
        int row, column;
        bool onBoard;
        CellMask cells;
    } cases[] = {
        {"1", 0, 0, true, Cells({0})},
        {"111", 7, 5, true, Cells({61, 62, 63})},
        {"111", 7, 6, false, 0},                      // the third square leaves the board
        {"1/1/1", 2, 4, true, Cells({20, 12, 4})},    // rows count down from the top-left
        {"1/1/1", 1, 4, false, 0},
        {"01/01", 1, -1, true, Cells({8, 0})},        // a gap may hang off the board
        {"10/10/11", 7, 0, true, Cells({56, 48, 40, 41})},
    };
    for (const auto& c : cases) {
        CellMask got = 0;
        EXPECT_EQ(Shape(c.pattern).Cover(c.row, c.column, got), c.onBoard) << c.pattern << " at " << c.row << "," << c.column;
        if (c.onBoard) {
            EXPECT_EQ(got, c.cells) << c.pattern;
        }
    }
}

TEST(PieceShapeTest, FitsWhereSomeWholeRectangleHasItsSquaresFree) {
    const struct {
        const char* pattern;
        CellMask occupied;
        bool fits;
    } cases[] = {
        {"11111", 0, true},
        {"1", ~CellMask{0}, false},
        {"1", AllBut({63}), true},
        {"11", AllBut({62, 63}), true},
        {"11", AllBut({7, 8}), false},            // the two free cells are not side by side
        {"1/1", AllBut({7, 15}), true},
        {"11/11", AllBut({0, 1, 8, 9}), true},
        {"10/11", AllBut({0, 1, 8}), true},       // the gap may lie on a taken cell
        {"111/111/111", AllBut({0, 1, 2, 8, 9, 10, 16, 17}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Shape(c.pattern).FitsSomewhere(c.occupied), c.fits) << c.pattern;
}

TEST(ScoringTest, ClearingPointsByLinesAndStreak) {
    const struct {
        int streakBefore;
        int lines;
        int points;     // clearing points added
        int streakAfter;
        int clip;
        bool heart, shake;
        const char* comboText;
    } cases[] = {
        {0, 1, 10, 1, 0, false, false, ""},
        {0, 2, 20, 1, 0, false, false, ""},
        {0, 3, 60, 1, 0, false, false, ""},
        {0, 4, 120, 1, 0, false, false, ""},
        {0, 5, 200, 1, 0, false, false, ""},
        {0, 6, 300, 1, 0, false, false, ""},
        {0, 7, 70, 1, 0, false, false, ""},   // seven or more fall back to plain points
        {1, 1, 20, 2, 1, false, false, " "},
        {2, 2, 60, 3, 2, true, true, "2"},
        {3, 1, 40, 4, 3, false, true, "3"},
        {19, 1, 200, 20, 14, false, true, "19"},  // the fifteenth clip from the fifteenth clear on
        {2, 0, 0, 2, -1, false, false, ""},
    };
    for (const auto& c : cases) {
        ScoreFields f;
        f.score = 100;
        f.totalCombo = c.streakBefore;
        f.normal = 1;
        const ClearAward a = ScoreClear(f, c.lines, PlainRun::EndsStreak);
        EXPECT_EQ(a.points, c.points) << c.streakBefore << "+" << c.lines;
        EXPECT_EQ(f.score, 100 + c.points);
        EXPECT_EQ(f.totalCombo, c.streakAfter);
        EXPECT_EQ(f.completedLines, c.lines);
        EXPECT_EQ(a.comboClip, c.clip);
        EXPECT_EQ(a.heartShown, c.heart);
        EXPECT_EQ(a.shake, c.shake);
        EXPECT_EQ(a.comboText, c.comboText);
        EXPECT_EQ(a.firstOfStreak, c.lines > 0 && c.streakAfter == 1);
        if (c.lines > 0) {
            EXPECT_EQ(f.normal, 0);
        }
    }
}

TEST(ScoringTest, ThirdPlainPlacementEndsTheMainStreakButOnlyRestartsTheTutorialCount) {
    for (PlainRun rule : {PlainRun::EndsStreak, PlainRun::RestartsCount}) {
        ScoreFields f;
        f.totalCombo = 4;
        for (int placement = 1; placement <= 3; ++placement) {
            ScorePlacement(f, 2);
            const ClearAward a = ScoreClear(f, 0, rule);
            EXPECT_EQ(a.heartHidden, rule == PlainRun::EndsStreak && placement == 3);
        }
        EXPECT_EQ(f.score, 6);
        EXPECT_EQ(f.totalCombo, rule == PlainRun::EndsStreak ? 0 : 4);
        EXPECT_EQ(f.normal, rule == PlainRun::EndsStreak ? 3 : 0);
    }
}

// The first seed whose three refill draws all land on shapes that do not fit `occupied`.
std::uint32_t SeedDrawingMisfits(const std::vector<PieceShape>& catalogue, CellMask occupied) {
    for (std::uint32_t seed = 1;; ++seed) {
        Random r(seed);
        bool all = true;
        for (int slot = 0; slot < 3; ++slot) {
            all &= !catalogue[static_cast<std::size_t>(r.Range(0, static_cast<int>(catalogue.size())))].FitsSomewhere(occupied);
            r.Range(0, kPaletteSize);
        }
        if (all) return seed;
    }
}

TEST(TrayRulesTest, SlotKTakesTheNextButKFittingEntryAndPastTheEndTheLast) {
    // One free cell: only the singles fit. Three of them among many shapes that don't.
    const CellMask occupied = AllBut({27});
    std::vector<PieceShape> catalogue;
    for (int i = 0; i < 20; ++i) catalogue.push_back(Shape(i % 2 ? "11" : "1/1"));
    catalogue[4] = Shape("1");   // first fitting entry: no slot takes it
    catalogue[9] = Shape("1");   // second: slot 1
    catalogue[15] = Shape("1");  // third: slot 2
    catalogue[19] = Shape("111");  // the last entry: slot 3 finds no fourth and keeps it
    Random random(SeedDrawingMisfits(catalogue, occupied));
    Tray tray{};
    RefillTray(tray, occupied, catalogue, random);
    EXPECT_EQ(tray[0].shape, Shape("1"));
    EXPECT_EQ(tray[1].shape, Shape("1"));
    EXPECT_EQ(tray[2].shape, Shape("111"));
    EXPECT_EQ(random.draws(), 6u) << "two draws per slot, walk or not";
    for (const TraySlot& s : tray) EXPECT_TRUE(s.waiting);
}

TEST(TrayRulesTest, AnEmptyBoardKeepsEveryDrawnShape) {
    Random dealt(77), refilled(77), drawn(77);
    Tray a{}, b{};
    DealTray(a, RealCatalogue(), dealt);
    RefillTray(b, 0, RealCatalogue(), refilled);
    for (std::size_t k = 0; k < 3; ++k) {
        const int shape = drawn.Range(0, static_cast<int>(RealCatalogue().size()));
        const int colour = drawn.Range(0, kPaletteSize);
        EXPECT_EQ(a[k].shape, RealCatalogue()[static_cast<std::size_t>(shape)]);
        EXPECT_EQ(b[k].shape, a[k].shape);
        EXPECT_EQ(a[k].colour, colour);
        EXPECT_EQ(b[k].colour, colour);
    }
}

// A game on the real catalogue whose tray is set by hand, as a board test sets its pieces.
struct ModelFixture : ::testing::Test {
    GameModel game{RealCatalogue()};
    Random random{9};
    void SetTray(const char* a, const char* b, const char* c) {
        game.tray = {TraySlot{Shape(a), 1, true}, TraySlot{Shape(b), 2, true}, TraySlot{Shape(c), 3, true}};
    }
};

TEST_F(ModelFixture, APlacementScoresItsSquaresAndHidesThePiece) {
    SetTray("11/11", "1", "1");
    MoveOutcome o;
    ASSERT_EQ(game.Place(0, 3, 3, random, &o), MoveRefusal::None);
    EXPECT_EQ(o.cells, Cells({27, 28, 19, 20}));
    EXPECT_EQ(game.fields.score, 4);
    EXPECT_EQ(game.fields.normal, 1);
    EXPECT_FALSE(game.tray[0].waiting);
    EXPECT_FALSE(o.refilled);
    EXPECT_EQ(game.board.colour[27], 1);
    EXPECT_EQ(random.draws(), 0u);
}

TEST_F(ModelFixture, RefusalsChangeNothing) {
    SetTray("11/11", "1", "111");
    game.board.Fill(Cells({20}), 4);
    const GameModel before = game;
    const struct {
        int slot, row, column;
        MoveRefusal why;
    } cases[] = {
        {0, 3, 3, MoveRefusal::CellsTaken},
        {2, 0, 6, MoveRefusal::OffBoard},
        {3, 0, 0, MoveRefusal::NoSuchSlot},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game.Place(c.slot, c.row, c.column, random), c.why);
        EXPECT_EQ(game.board.occupied, before.board.occupied);
        EXPECT_EQ(game.fields.score, before.fields.score);
    }
    ASSERT_EQ(game.Place(1, 0, 0, random), MoveRefusal::None);
    EXPECT_EQ(game.Place(1, 7, 7, random), MoveRefusal::SlotPlaced);
}

TEST_F(ModelFixture, TheLastPieceRefillsBeforeTheClearAndACrossingCellCountsForBoth) {
    // Row 0 and column 0 are full but for cell 0; the single fills both.
    game.board.Fill(Cells({1, 2, 3, 4, 5, 6, 7, 8, 16, 24, 32, 40, 48, 56}), 5);
    SetTray("1", "1", "1");
    game.tray[1].waiting = game.tray[2].waiting = false;
    MoveOutcome o;
    ASSERT_EQ(game.Place(0, 0, 0, random, &o), MoveRefusal::None);
    EXPECT_TRUE(o.refilled);
    EXPECT_EQ(random.draws(), 6u);
    EXPECT_EQ(o.cleared.rows, 1);
    EXPECT_EQ(o.cleared.columns, 1);
    EXPECT_EQ(game.board.occupied, 0u);
    EXPECT_EQ(game.fields.score, 1 + 20);
    EXPECT_EQ(game.fields.totalCombo, 1);
    EXPECT_FALSE(o.lost);
}

TEST_F(ModelFixture, NoWaitingPieceFittingEndsTheGameAndTheStreak) {
    // A chequerboard: every line has free cells, no two of them side by side.
    CellMask taken = 0;
    for (int i = 0; i < 64; ++i)
        if ((i / 8 + i % 8) % 2) taken |= CellMask{1} << i;
    game.board.Fill(taken, 2);
    SetTray("1", "11", "1/1");
    game.fields.totalCombo = 2;
    MoveOutcome o;
    ASSERT_EQ(game.Place(0, 0, 0, random, &o), MoveRefusal::None);
    EXPECT_TRUE(o.lost);
    EXPECT_TRUE(game.over);
    EXPECT_EQ(game.fields.totalCombo, 0);
    EXPECT_EQ(game.Place(1, 1, 1, random), MoveRefusal::GameOver);
}

std::string Deal(std::uint32_t seed) { return "frames 5\nseed " + std::to_string(seed) + " 0\ntap Play\n"; }

TEST(ReplayCheckTest, RefusesWhatAPlayedGameCannotHave) {
    // Seed 3's first deal, as the checker sees it: a placement on a taken cell is an edit.
    ReplayVerdict ok = CheckReplay(Deal(3) + "place 1 7 0\n", RealCatalogue());
    ASSERT_TRUE(ok.accepted) << ok.reason;
    EXPECT_EQ(ok.placements, 1);
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {Deal(3) + "place 1 7 0\nplace 1 7 0\n", "line 5: place 1 7 0: that slot's piece is already placed"},
        {Deal(3) + "place 1 -4 -4\n", "line 4: place 1 -4 -4: a square would lie off the board"},
        {Deal(3) + "shape 1 1\n", "line 4: a replay holds only"},
        {"frames 5\nseed 1 1099511627776\ntap Play\n", "line 2: no game draws more than"},
        {std::string(Replay::kMaxBytes + 1, '#'), "a replay is at most"},
    };
    for (const auto& c : cases) {
        const ReplayVerdict v = CheckReplay(c.text, RealCatalogue());
        EXPECT_FALSE(v.accepted);
        EXPECT_NE(v.reason.find(c.why), std::string::npos) << "expected \"" << c.why << "\", got \"" << v.reason << "\"";
    }
}

TEST(ReplayCheckTest, TheGameAfterTheTutorialStartsFromItsScoreAndStreak) {
    const ReplayVerdict plain = CheckReplay(Deal(3) + "place 1 7 0\n", RealCatalogue());
    const ReplayVerdict after = CheckReplay(Deal(3) + "start 550 3 10\nplace 1 7 0\n", RealCatalogue());
    ASSERT_TRUE(after.accepted) << after.reason;
    EXPECT_EQ(after.score, plain.score + Replay::kTutorialScore);
    EXPECT_EQ(after.board.occupied, plain.board.occupied);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 300-placement game the real game played and wrote; the browser check holds the page's
// build (clang, libc++) to the same answer.
TEST(ReplayCheckTest, ALongPlayedGameGivesItsRecordedOutcome) {
    const std::string dir = ZELLORA_SOURCE_DIR "/tests/data/";
    const ReplayVerdict v = CheckReplay(ReadFile(dir + "replay-300.txt"), RealCatalogue());
    ASSERT_TRUE(v.accepted) << v.reason;
    std::string want = ReadFile(dir + "replay-300.verdict.json");
    while (!want.empty() && want.back() == '\n') want.pop_back();
    EXPECT_EQ(VerdictJson(v), want);
    EXPECT_EQ(v.score, 10851);
}

}  // namespace
}  // namespace zel
