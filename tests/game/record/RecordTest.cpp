// The stored forms of the kept game, the replay and the statistics: what reads back, and
// what is refused because no game could have left it (or someone edited it).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"
#include "game/record/GameStats.h"
#include "game/record/KeptGame.h"
#include "game/record/Replay.h"

namespace zel {
namespace {

using json = nlohmann::json;

// A game in mid-play that FromJson accepts as it stands, so the tests below can spoil it one way
// at a time. Its parts have to agree: the score of 57 is not below the seven squares on the board,
// a piece still waits, and the placement count matches the two replay moves.
KeptGame SampleGame() {
    KeptGame g;
    g.catalogue = 42;
    g.board.fill(-1);
    for (int i = 0; i < 7; ++i) g.board[static_cast<std::size_t>(i)] = i;  // row 0 one short of full
    // The middle slot is already placed, which keeps its single square out of the check that some
    // waiting piece fits.
    g.tray = {KeptGame::Slot{"11/10", 3, false}, KeptGame::Slot{"1", 0, true}, KeptGame::Slot{"111", 7, false}};
    g.score = 57;
    g.totalCombo = 2;
    g.normal = 1;
    g.seed = 99;
    g.draws = 1234567;
    g.replayName = "000003-20261226-101500.txt";
    g.replay.seed = 99;
    g.replay.draws = 6;
    g.replay.moves = {{1, 0, 0, 1.5}, {3, 4, 2, 0.25}};
    g.placements = 2;
    return g;
}

// FromJson returns the reason for a refusal, empty when it accepts. Comparing the two JSON texts
// covers what ToJson writes; draws and the placed flag are also checked directly, because a value
// ToJson dropped would be missing from both texts and still compare equal.
TEST(KeptGameTest, ReadsBackWhatItWrote) {
    const KeptGame g = SampleGame();
    KeptGame back;
    ASSERT_EQ(KeptGame::FromJson(g.ToJson(), 42, back), "");
    EXPECT_EQ(back.ToJson(), g.ToJson());
    EXPECT_EQ(back.draws, 1234567u);
    EXPECT_TRUE(back.tray[1].placed);
}

// Each case spoils an otherwise valid sample and looks for part of the reason given, so a refusal
// for some other cause fails the test as well.
TEST(KeptGameTest, RefusesWhatNoGameLeaves) {
    const struct {
        const char* what;
        std::function<void(json&)> edit;
        const char* why;  // part of the reason given
    } cases[] = {
        {"another catalogue", [](json& j) { j["catalogue"] = 43; }, "catalogue"},
        {"a full row", [](json& j) { j["board"][7] = 2; }, "full line"},
        {"a full column", [](json& j) { for (int r = 0; r < 8; ++r) j["board"][r * 8 + 3] = 1; }, "full line"},
        {"a colour past the palette", [](json& j) { j["board"][20] = 8; }, "-1 to 7"},
        {"63 cells", [](json& j) { j["board"].erase(0); }, "64"},
        // Restoring it would draw for an hour before the game came back.
        {"a generator state no game reaches", [](json& j) { j["random"]["draws"] = 1ll << 40; }, "\"draws\" out of range"},
        {"a tray of three placed pieces", [](json& j) { for (auto& s : j["tray"]) s["placed"] = true; }, "placed"},
        {"an empty pattern", [](json& j) { j["tray"][0]["cells"] = "00/00"; }, "square"},
        {"a score below the squares shown", [](json& j) { j["score"] = 3; }, "score"},
        {"a replay name with a folder", [](json& j) { j["replay"]["name"] = "../prefs.json"; }, "replay name"},
        {"no placement", [](json& j) { j["replay"]["placements"] = 0; }, "no placement"},
        {"a board where no waiting piece fits", [](json& j) {
             // From row 1 down the cells alternate: cell 8 gives 8 + 1 = 9, odd, so it is free;
             // cell 9 gives 9 + 1 = 10, so it is taken. Cell 7, the hole in row 0, has cell 15
             // taken below it. No line is full, and the 35 squares stay within the score of 57, so
             // those checks do not refuse first. Neither two-square piece finds two free
             // neighbours; the single would fit, but it is already placed.
             for (int i = 8; i < 64; ++i) j["board"][i] = (i + i / 8) % 2 == 0 ? 1 : -1;  // lone holes only
             j["tray"][0]["cells"] = "11";
             j["tray"][2]["cells"] = "1/1";
         }, "no waiting piece fits"},
        {"a newer version", [](json& j) { j["version"] = 3; }, "version"},
        {"no count of placements", [](json& j) { j["replay"].erase("placements"); }, "placements"},
        {"the earlier form without its moves", [](json& j) { j["version"] = 1; }, "no replay moves"},
        {"the earlier form with a damaged move", [](json& j) {
             j["version"] = 1;
             j["replay"]["moves"] = json::array({json::array({1, 0, 0, 1.5}), json::array({3, "4", 2, 0.25})});
         }, "damaged replay move"},
        {"a negative draw count", [](json& j) { j["random"]["draws"] = -1; }, "draws"},
    };
    for (const auto& c : cases) {
        // Parsed afresh for each case, so one edit cannot carry over into the next.
        json j = json::parse(SampleGame().ToJson());
        c.edit(j);
        KeptGame out;
        const std::string why = KeptGame::FromJson(j.dump(), 42, out);
        // A text accepted by mistake gives an empty reason, which contains none of the expected
        // words, so it fails here too.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": got \"" << why << "\"";
    }
    KeptGame out;
    EXPECT_EQ(KeptGame::FromJson("{\"version\":1,\"board\":[1,2", 42, out), "not JSON");
}

TEST(KeptGameTest, TheEarlierFormWithTheMovesInTheStoreStillReadsBack) {
    // Games kept before the moves had a file of their own: version 1, moves in the store.
    json j = json::parse(SampleGame().ToJson());
    // The current form carries a count and no moves; these edits turn it into the earlier one,
    // with the moves and no count.
    j["version"] = 1;
    j["replay"].erase("placements");
    j["replay"]["moves"] = json::array({json::array({1, 0, 0, 1.5}), json::array({3, 4, 2, 0.25})});
    KeptGame back;
    ASSERT_EQ(KeptGame::FromJson(j.dump(), 42, back), "");
    // The stored count was erased above, so this 2 has to come from the number of moves.
    EXPECT_EQ(back.placements, 2u);
    ASSERT_EQ(back.replay.moves.size(), 2u);
    EXPECT_EQ(back.replay.moves[1].slot, 3);
    EXPECT_EQ(back.replay.moves[1].row, 4);
    EXPECT_EQ(back.replay.moves[1].column, 2);
    EXPECT_EQ(back.replay.moves[1].wait, 0.25);
    // Kept again, it is in the current form, which reads back the same.
    KeptGame again;
    ASSERT_EQ(KeptGame::FromJson(back.ToJson(), 42, again), "");
    EXPECT_EQ(again.ToJson(), SampleGame().ToJson());
}

// The store's count decides how many lines of the moves file matter: what follows them is ignored,
// even when torn, but a counted line that is missing or damaged refuses the file.
TEST(KeptGameTest, MovesFileGivesTheCountedPlacementsWhateverACrashLeftAfterThem) {
    // A third and 1234.5678 have no exact binary form, so they show whether MoveLine writes enough
    // digits to get the same double back. Row -4 and column 11 lie off the board yet must be
    // accepted, while row 12 below is refused.
    const std::vector<ReplayMove> moves = {{1, 0, 0, 1.0 / 3}, {3, -4, 11, 0}, {2, 7, 5, 1234.5678}};
    std::string whole = KeptGame::MovesFileHeader();
    for (const ReplayMove& m : moves) whole += KeptGame::MoveLine(m);
    // The search starts before the final newline and so finds the one ending the second move.
    // Starting at the very end would find the last newline and keep all three moves.
    const std::string two = whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1);  // header and two moves
    // The torn "2 7 5 1234.5" would parse as a complete move with a wrong wait. Lacking its
    // newline it must not count, hence "2 of 3" when the store expects three.
    const struct {
        const char* what;
        std::string text;
        std::uint64_t count;
        const char* why;  // part of the reason given; empty: reads back
    } cases[] = {
        {"all counted", whole, 3, ""},
        {"a placement the store had not counted yet", whole, 2, ""},
        {"a last line torn by a crash", two + "2 7", 2, ""},
        {"a last line torn inside its number", two + "2 7 5 1234.5", 2, ""},
        {"a counted line cut short", two + "2 7 5 1234.5", 3, "2 of 3"},
        {"a placement missing", two, 3, "2 of 3"},
        {"an empty file", "", 1, "header"},
        {"another file", "place 1 0 0\n", 1, "header"},
        {"a slot past the tray", KeptGame::MovesFileHeader() + "4 0 0 0.5\n", 1, "placement 1"},
        {"a row off the board", KeptGame::MovesFileHeader() + "1 12 0 0.5\n", 1, "placement 1"},
        {"a negative wait", KeptGame::MovesFileHeader() + "1 0 0 -1\n", 1, "placement 1"},
        {"words after the move", KeptGame::MovesFileHeader() + "1 0 0 0.5 1\n", 1, "placement 1"},
    };
    for (const auto& c : cases) {
        std::vector<ReplayMove> out;
        const std::string why = KeptGame::ReadMoves(c.text, c.count, out);
        if (*c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": got \"" << why << "\"";
            continue;
        }
        ASSERT_EQ(why, "") << c.what;
        // Stops here on a wrong size, since the loop below uses the same index into the three
        // expected moves.
        ASSERT_EQ(out.size(), c.count) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].slot, moves[i].slot) << c.what;
            EXPECT_EQ(out[i].row, moves[i].row) << c.what;
            EXPECT_EQ(out[i].column, moves[i].column) << c.what;
            EXPECT_EQ(out[i].wait, moves[i].wait) << c.what;  // exactly: the replay rounds it later
        }
    }
}

TEST(ReplayTest, TextReadsBackAsTheSameMoves) {
    Replay r;
    // Above 2147483647, so a seed read as a signed 32-bit number would not survive the round trip.
    r.seed = 4000000000u;
    r.draws = 18;
    r.moves = {{2, 7, 0, 3.0}, {1, 3, 5, 11.0 / 60}, {3, 0, 6, 0.7}};
    r.afterTutorial = true;
    r.startScore = Replay::kTutorialScore;
    r.startStreak = Replay::kTutorialStreak;
    // This has to lie beyond the deal's own draws: 18 before it and two for each of the three
    // slots make 24.
    r.drawsAfterTutorial = 28;
    Replay back;
    ASSERT_EQ(Replay::Parse(r.ToText("score 12"), back), "");
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.draws, r.draws);
    EXPECT_TRUE(back.afterTutorial);
    EXPECT_EQ(back.drawsAfterTutorial, 28u);
    ASSERT_EQ(back.moves.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.moves[i].slot, r.moves[i].slot);
        EXPECT_EQ(back.moves[i].row, r.moves[i].row);
        EXPECT_EQ(back.moves[i].column, r.moves[i].column);
        // The replay text rounds the waits, unlike the moves file, so they are compared within a
        // hundredth of a second.
        EXPECT_NEAR(back.moves[i].wait, r.moves[i].wait, 0.01);
    }
}

TEST(ReplayTest, RefusesLinesAPlayedGameDoesNotHave) {
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"seed 1 0\ntap Play\nshape 1 111\nplace 1 0 0\n", "line 3"},
        {"seed 1 0\ntap Play\ncells 3 0 1 2\n", "cells"},
        {"seed 1 0\ntap Rate.OpenAppOnGooglePlay\n", "only taps Play"},
        {"tap Play\nseed 1 0\n", "after seed"},
        {"seed 1 0\ntap Play\nplace 4 0 0\n", "slot 1-3"},
        {"seed 1 0\ntap Play\nwait -1\n", "wait"},
        {"seed 99999999999 0\ntap Play\n", "seed S DRAWS"},
        {"frames 5\n", "no seed"},
        // No launch draws this often before a deal: restoring it would take an hour.
        {"frames 5\nseed 1 1099511627776\ntap Play\n", "line 2: no game draws more than"},
        {"seed 1 0\ntap Play\nstart 551 3 9\n", "where the tutorial leaves it"},
        {"seed 1 0\ntap Play\nstart 550 3 3\n", "the tutorial's draws come after the deal's"},
        {"seed 1 0\ntap Play\nplace 1 0 0\nstart 550 3 9\n", "before any place"},
        {"seed 1 0\ntap Play\n# " + std::string(300, 'x') + "\n", "line 3: longer than"},
    };
    for (const auto& c : cases) {
        Replay out;
        const std::string why = Replay::Parse(c.text, out);
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << "got \"" << why << "\"";
    }
}

TEST(GameStatsTest, FiguresOverManyGames) {
    GameStats s;
    // Scores run from 100 to 2500 and sum to 32500, which over 25 games averages 1300. The streaks
    // i % 7 peak at 6. The list of last scores keeps 20, so games 1 to 5 drop out and it starts
    // with game 6, at 600.
    for (int i = 1; i <= 25; ++i) s.Add(i * 100, i % 7, 2);
    EXPECT_EQ(s.gamesPlayed, 25);
    EXPECT_EQ(s.best, 2500);
    EXPECT_EQ(s.Average(), 1300);
    EXPECT_EQ(s.longestStreak, 6);
    EXPECT_EQ(s.linesCleared, 50);
    EXPECT_EQ(s.PercentReached1000(), 64);  // 16 of 25 games reached 1 000
    ASSERT_EQ(s.last.size(), 20u);
    EXPECT_EQ(s.last.front(), 600);
    EXPECT_EQ(s.last.back(), 2500);

    MemoryPreferenceStore prefs;
    s.Save(prefs);
    EXPECT_EQ(GameStats::Load(prefs, nullptr).ToJson(), s.ToJson());
}

// The third text is well-formed JSON with figures that contradict each other: one game played, but
// two that reached 1000. Load has to compare the figures, not just parse them.
TEST(GameStatsTest, DamagedFiguresStartAfreshWithAnErrorLine) {
    for (const char* text : {"not json", "{\"gamesPlayed\":-3}", "{\"gamesPlayed\":1,\"best\":1,\"totalScore\":1,"
                                                                "\"longestStreak\":0,\"linesCleared\":0,\"reached1000\":2,\"last\":[1]}"}) {
        MemoryPreferenceStore prefs;
        prefs.SetString(GameStats::SAVE_KEY, text);
        Log log;
        EXPECT_EQ(GameStats::Load(prefs, &log).gamesPlayed, 0) << text;
        const auto lines = log.TakeNew();
        // Exactly one line is expected, and stopping here keeps lines[0] from being read when
        // there is none.
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0].level, LogLevel::Error);
    }
}

}  // namespace
}  // namespace zel
