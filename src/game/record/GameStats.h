// The player's statistics over finished main games, kept in the preference store under
// "zellora_stats" as JSON text: games played, best and total score, the last 20 scores,
// the longest combo streak, lines cleared and the games that reached 1 000.
#pragma once

#include <string>
#include <vector>

namespace zel {

class PreferenceStore;
class Log;

struct GameStats {
    static constexpr const char* SAVE_KEY = "zellora_stats";
    static constexpr int kLastKept = 20;
    static constexpr int kMilestone = 1000;

    long long gamesPlayed = 0;
    long long best = 0;
    long long totalScore = 0;
    long long longestStreak = 0;
    long long linesCleared = 0;
    long long reached1000 = 0;
    std::vector<long long> last;  // oldest first, at most kLastKept

    // Counts one finished game.
    void Add(long long score, long long streak, long long lines);
    long long Average() const { return gamesPlayed > 0 ? totalScore / gamesPlayed : 0; }
    // Share of games that reached 1 000, in whole percent.
    int PercentReached1000() const;

    std::string ToJson() const;
    // A missing key reads as empty statistics; a damaged one too, with an error line, and
    // the store keeps a copy of itself as it was.
    static GameStats Load(PreferenceStore& prefs, Log* log);
    void Save(PreferenceStore& prefs) const;
    // Parses the stored form; false when it is damaged.
    static bool FromJson(const std::string& text, GameStats& out);
};

// Tells the store how the game's keys merge when two copies of the game keep one data
// folder: the higher "HighScore" wins, and the statistics add up the games each copy
// counted since it last read them, so no game is counted twice or lost.
void SetStoreMerges(PreferenceStore& prefs);

}  // namespace zel
