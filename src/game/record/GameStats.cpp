// Statistics record: counting a game, and its stored JSON form.
#include "game/record/GameStats.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"

namespace zel {

using json = nlohmann::json;

// Counts finished games into running totals and moves those totals to and from JSON text. Add
// works on the fields in memory, Save puts them in the preference store through ToJson, and Load
// reads them back, giving empty statistics when a field fails its check. Stored figures must be
// loaded before the first Add, since Save replaces the whole record.
void GameStats::Add(long long score, long long streak, long long lines) {
    ++gamesPlayed;
    best = std::max(best, score);
    totalScore += score;
    longestStreak = std::max(longestStreak, streak);
    linesCleared += lines;
    if (score >= kMilestone) ++reached1000;
    last.push_back(score);
    if (static_cast<int>(last.size()) > kLastKept) last.erase(last.begin());
}

// Adding half the divisor rounds to the nearest percent: 2 of 3 games give (200 + 1) / 3 = 67,
// where plain division gives 66.
int GameStats::PercentReached1000() const {
    return gamesPlayed > 0 ? static_cast<int>((reached1000 * 100 + gamesPlayed / 2) / gamesPlayed) : 0;
}

std::string GameStats::ToJson() const {
    json j;
    j["gamesPlayed"] = gamesPlayed;
    j["best"] = best;
    j["totalScore"] = totalScore;
    j["longestStreak"] = longestStreak;
    j["linesCleared"] = linesCleared;
    j["reached1000"] = reached1000;
    j["last"] = last;
    return j.dump();
}

GameStats GameStats::Load(PreferenceStore& prefs, Log* log) {
    GameStats s;
    if (!prefs.HasKey(SAVE_KEY)) return s;
    const json j = json::parse(prefs.GetString(SAVE_KEY), nullptr, false);
    auto count = [&](const char* key, long long& out) {
        if (!j.contains(key) || !j[key].is_number_integer() || j[key].get<long long>() < 0) return false;
        out = j[key].get<long long>();
        return true;
    };
    // is_object comes first: text that does not parse gives a discarded value, and the chain stops
    // before a key is looked up.
    bool ok = j.is_object() && count("gamesPlayed", s.gamesPlayed) && count("best", s.best) &&
              count("totalScore", s.totalScore) && count("longestStreak", s.longestStreak) &&
              count("linesCleared", s.linesCleared) && count("reached1000", s.reached1000) && j.contains("last") &&
              j["last"].is_array() && s.reached1000 <= s.gamesPlayed;
    if (ok) {
        for (const json& v : j["last"]) {
            if (!v.is_number_integer() || v.get<long long>() < 0) ok = false;
            else s.last.push_back(v.get<long long>());
        }
        // Keeps the newest 20, so 25 stored scores lose their first 5. Add drops just one score
        // per game and relies on this.
        if (static_cast<int>(s.last.size()) > kLastKept) s.last.erase(s.last.begin(), s.last.end() - kLastKept);
    }
    if (!ok) {
        if (log) log->Error(std::string("statistics: \"") + SAVE_KEY + "\" is damaged; starting them afresh");
        prefs.ReportDamaged(SAVE_KEY, "does not read back as statistics");
        return GameStats{};
    }
    return s;
}

// Sets the value only; GameKeeper forces it to disk afterwards through SaveStore.
void GameStats::Save(PreferenceStore& prefs) const { prefs.SetString(SAVE_KEY, ToJson()); }

}  // namespace zel
