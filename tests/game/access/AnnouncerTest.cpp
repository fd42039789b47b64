// The game in words without a scene: the pieces' names, a board row read aloud, and what a
// change of the game is said as - each once, in the order it happened, in the player's language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../TestGame.h"
#include "engine/Catalogue.h"
#include "game/access/Announcer.h"
#include "../rules/ShapeText.h"

namespace zel {
namespace {

using testing_aids::Cells;
using testing_aids::Shape;

using Lines = std::vector<std::string>;

TEST(AnnouncerTest, PiecesAreNamedByTheirKindAndRectangle) {
    const struct {
        const char* pattern;
        const char* words;
    } cases[] = {
        {"1", "single, 1 high, 1 wide"},
        {"1111", "line, 1 high, 4 wide"},
        {"1/1/1", "line, 3 high, 1 wide"},
        {"11/11", "square, 2 high, 2 wide"},
        {"10/11", "corner, 2 high, 2 wide"},
        {"111/001/001", "corner, 3 high, 3 wide"},
        {"10/10/11", "L, 3 high, 2 wide"},
        {"111/100", "L, 2 high, 3 wide"},
        {"111/010", "T, 2 high, 3 wide"},
        {"01/11/01", "T, 3 high, 2 wide"},
        {"011/110", "S, 2 high, 3 wide"},
        {"10/11/01", "S, 3 high, 2 wide"},
        {"110/011", "Z, 2 high, 3 wide"},
        {"01/11/10", "Z, 3 high, 2 wide"},
    };
    for (const auto& c : cases) EXPECT_EQ(DescribePiece(Shape(c.pattern)), c.words) << c.pattern;
}

// The top row: its first two cells red, the third blue, the last pink, the rest empty.
BoardState MixedTopRow() {
    BoardState board;
    board.Fill(Cells({56, 57}), 0);
    board.Fill(Cells({58}), 2);
    board.Fill(Cells({63}), 6);
    return board;
}

TEST(AnnouncerTest, ABoardRowIsReadInRunsOfLikeCells) {
    const BoardState board = MixedTopRow();
    EXPECT_EQ(DescribeRow(board, 1), "Row 1: 1 and 2 red dot, 3 blue upright bars, 4 to 7 empty, 8 pink ring.");
    EXPECT_EQ(DescribeRow(board, 8), "Row 8: 1 to 8 empty.");
    EXPECT_EQ(DescribeBoard(board), Lines{DescribeRow(board, 1)}) << "only rows with something on them";
    EXPECT_EQ(DescribeBoard(BoardState{}), Lines{"The board is empty."});
}

// A small game: the bottom row full but for its first three cells, a three-long line in
// slot 1 and a single in slot 2.
struct Fixture {
    ReaderView view;
    Fixture() {
        view.playing = true;
        view.board.Fill(Cells({3, 4, 5, 6, 7}), 1);
        view.tray[0] = {Shape("111"), 3, true};
        view.tray[1] = {Shape("1"), 4, true};
        view.tray[2] = {Shape("11"), 5, false};
        view.score = 20;
        view.best = 50;
    }
};

// The line let go at the bottom left: three points for the squares, ten for the row, the row cleared.
void LetGoTheLineClearingRow8(ReaderView& v) {
    v.held.reset();
    ++v.letGos;
    v.tray[0].waiting = false;
    v.board = BoardState{};
    v.score += 13;
    v.streak = 1;
}

TEST(AnnouncerTest, EachChangeIsSaidOnceInOrder) {
    Fixture f;
    Announcer a;
    ReaderView v = f.view;
    EXPECT_EQ(a.Update(v), Lines{"New pieces: line, 1 high, 3 wide; single, 1 high, 1 wide."}) << "the game as first seen";
    EXPECT_EQ(a.Update(v), Lines{}) << "nothing changed, nothing said";

    v.held = ReaderView::Held{0, 4, 2};
    EXPECT_EQ(a.Update(v), (Lines{"Lifted piece 1: line, 1 high, 3 wide.", "Row 4, column 3: fits."}));
    v.held = ReaderView::Held{0, 0, 2};
    EXPECT_EQ(a.Update(v), Lines{"Row 8, column 3: does not fit."});
    v.held = ReaderView::Held{0, 0, 0};
    EXPECT_EQ(a.Update(v), Lines{"Row 8, column 1: fits, clears row 8."});
    EXPECT_EQ(a.Update(v), Lines{}) << "a key that did not move the piece says nothing";

    LetGoTheLineClearingRow8(v);
    EXPECT_EQ(a.Update(v), (Lines{"Placed, 3 points.", "Cleared row 8: 10 points, streak 1."}));

    // The single, placed by a drag where nothing clears; the last piece, so the tray is dealt again.
    v.board.Fill(Cells({27}), 4);
    v.score += 1;
    v.tray = {ReaderView::Piece{Shape("11/11"), 0, true}, {Shape("1/1"), 1, true}, {Shape("111/010"), 2, true}};
    EXPECT_EQ(a.Update(v), (Lines{"Placed, 1 point.",
                                  "New pieces: square, 2 high, 2 wide; line, 2 high, 1 wide; T, 2 high, 3 wide."}));

    v.over = true;
    EXPECT_EQ(a.Update(v), Lines{"Game over. Score 34, best 50."});
    EXPECT_EQ(a.Update(v), Lines{}) << "the game ends once";
}

TEST(AnnouncerTest, ALetGoThatStaysInTheTrayIsARefusalAnEscapeIsNot) {
    for (const bool letGo : {true, false}) {
        Fixture f;
        Announcer a;
        ReaderView v = f.view;
        a.Update(v);
        v.held = ReaderView::Held{1, 0, 0};  // the single over the free cell 0
        a.Update(v);
        v.held.reset();
        if (letGo) ++v.letGos;
        EXPECT_EQ(a.Update(v), Lines{letGo ? "Does not fit there: back in the tray." : "Back in the tray."});
    }
}

TEST(AnnouncerTest, FitsAndClearsComeFromTheRules) {
    BoardState board;
    // Row 8 (the bottom) and column 1 (the left) full but for the corner cell 0.
    board.Fill(Cells({1, 2, 3, 4, 5, 6, 7, 8, 16, 24, 32, 40, 48, 56}), 2);
    const struct {
        const char* pattern;
        int row, column;
        const char* words;
    } cases[] = {
        {"1", 0, 0, "fits, clears row 8 and column 1"},
        {"1", 1, 1, "fits"},
        {"1", 0, 1, "does not fit"},
        {"11", 0, 0, "does not fit"},
        {"111", 0, 6, "does not fit"},  // off the board
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeFit(board, Shape(c.pattern), 0, c.row, c.column), c.words) << c.pattern << " at " << c.row << "," << c.column;
    BoardState two;
    two.Fill(Cells({1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}), 0);
    EXPECT_EQ(DescribeFit(two, Shape("1/1"), 0, 1, 0), "fits, clears rows 7 and 8");
}

// The small game of EachChangeIsSaidOnceInOrder and the row of ABoardRowIsReadInRunsOfLikeCells,
// said in another language: every word comes from its catalogue, and the points take the
// language's plural forms (Russian has three).
TEST(AnnouncerTest, TheCuesSpeakThePlayersLanguage) {
    const struct {
        const char* code;
        Lines said;
    } cases[] = {
        {"de",
         {"Neue Teile: Linie, 1 hoch, 3 breit; Einzelstein, 1 hoch, 1 breit.", "Teil 1 aufgenommen: Linie, 1 hoch, 3 breit.",
          "Reihe 8, Spalte 1: passt, räumt Reihe 8.", "Gelegt, 3 Punkte.", "Reihe 8 geräumt: 10 Punkte, Serie 1.",
          "Gelegt, 1 Punkt.", "Spiel vorbei. Punkte 34, Rekord 50.",
          "Reihe 1: 1 und 2 roter Punkt, 3 blaue senkrechte Balken, 4 bis 7 leer, 8 rosa Ring."}},
        {"ru",
         {"Новые фигуры: палка, высота 1, ширина 3; одна клетка, высота 1, ширина 1.",
          "Фигура 1 поднята: палка, высота 1, ширина 3.", "Строка 8, столбец 1: подходит, очистит: строка 8.",
          "Поставлено, 3 очка.", "Очищено: строка 8 — 10 очков, серия 1.", "Поставлено, 1 очко.",
          "Игра окончена. Счёт 34, рекорд 50.",
          "Строка 1: 1 и 2 красная точка, 3 синие вертикальные полосы, с 4 по 7 пусто, 8 розовое кольцо."}},
        {"ja",
         {"新しいピース：棒、高さ1、幅3；1マス、高さ1、幅1。", "ピース1を持ち上げました：棒、高さ1、幅3。",
          "8行目、1列目：置けます、8行目が消えます。", "配置しました、3点。", "8行目を消しました：10点、コンボ1。",
          "配置しました、1点。", "ゲームオーバー。スコア34、ベスト50。",
          "1行目：1と2列目は赤の点、3列目は青の縦線、4〜7列目は空き、8列目はピンクの輪。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Catalogue catalogue;
        std::string error;
        ASSERT_TRUE(catalogue.Load(zel::testing::BuiltCatalogue(c.code), error)) << error;
        const Language language(c.code, std::move(catalogue));
        Lines said;
        const auto say = [&](const Lines& lines) { said.insert(said.end(), lines.begin(), lines.end()); };

        Fixture f;
        Announcer a;
        ReaderView v = f.view;
        say(a.Update(v, language));
        v.held = ReaderView::Held{0, 0, 0};
        say(a.Update(v, language));
        LetGoTheLineClearingRow8(v);
        say(a.Update(v, language));
        v.tray[1].waiting = false;
        v.board.Fill(Cells({27}), 4);
        v.score += 1;
        say(a.Update(v, language));
        v.over = true;
        say(a.Update(v, language));

        said.push_back(DescribeRow(MixedTopRow(), 1, language));
        EXPECT_EQ(said, c.said);
    }
}

TEST(AnnouncerTest, FocusIsSaidOnlyWhenAsked) {
    ReaderView v;
    v.focus = "Play";
    Announcer page;
    EXPECT_EQ(page.Update(v), Lines{}) << "the page's screen reader says the focused button itself";
    Announcer desktop;
    desktop.sayFocus = true;
    EXPECT_EQ(desktop.Update(v), Lines{"Play, button."});
    EXPECT_EQ(desktop.Update(v), Lines{});
}

}  // namespace
}  // namespace zel
