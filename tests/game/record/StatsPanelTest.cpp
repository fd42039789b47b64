// The statistics panel as a player opens it from home: its best score is the one the home
// screen shows, whatever the counted games' own best.
#include <gtest/gtest.h>

#include <string>

#include "../../TestGame.h"
#include "game/record/GameStats.h"
#include "game/record/StatsPanel.h"

using namespace zel;
using namespace zel::testing;

namespace {

// What a panel's row shows.
std::string Shown(const TestGame& s, Text* StatsPanel::*row) {
    const Text* label = s.refs.statsPanel->*row;
    return label ? label->text : "(no label)";
}

}  // namespace

TEST(StatsPanelTest, TheBestScoreIsTheOneHomeShows) {
    const struct {
        const char* what;
        int highScore;
        long long countedGames, countedBest;
        const char* best;
    } cases[] = {
        // The tutorial's points count towards the best, but it is not a counted game.
        {"only the tutorial played", 550, 0, 0, "550"},
        // Games counted after the tutorial's best (a relaunch starts the next game at 0), or
        // after a statistics reset, which leaves the best.
        {"counted games below the best", 550, 2, 300, "550"},
        {"the best from a counted game", 900, 3, 900, "900"},
        // A store whose best was lost while its statistics read back.
        {"counted games above the stored best", 550, 1, 1200, "1200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPreferenceStore prefs;
        prefs.SetInt("HighScore", c.highScore);
        if (c.countedGames > 0) {
            GameStats stats;
            for (long long i = 0; i < c.countedGames; ++i) stats.Add(i == 0 ? c.countedBest : 10, 1, 1);
            stats.Save(prefs);
        }
        TestGame s(OnStore(prefs));
        s.Tap("StatsPanel.ShowStats");
        s.Frames(1);
        EXPECT_EQ(Shown(s, &StatsPanel::best), c.best);
        EXPECT_EQ(Shown(s, &StatsPanel::gamesPlayed), std::to_string(c.countedGames)) << "the games counted are the panel's own";
    }
}

TEST(StatsPanelTest, AResetClearsTheCountedGamesButNotTheBest) {
    MemoryPreferenceStore prefs;
    prefs.SetInt("HighScore", 550);
    GameStats stats;
    stats.Add(550, 3, 4);
    stats.Save(prefs);
    TestGame s(OnStore(prefs));
    s.Tap("StatsPanel.ShowStats");
    s.Tap("StatsPanel.ResetStats");
    s.Tap("StatsPanel.ConfirmReset");
    s.Frames(1);
    EXPECT_EQ(Shown(s, &StatsPanel::gamesPlayed), "0");
    EXPECT_EQ(Shown(s, &StatsPanel::best), "550") << "home still shows Best 550";
}
