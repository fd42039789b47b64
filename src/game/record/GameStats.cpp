// Statistics record: counting a game, and its stored JSON form.
#include "game/record/GameStats.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"

namespace zel {

using json = nlohmann::json;

// This changes only the record in memory. GameKeeper::Finish calls stats() first, so the game is
// added to the figures as the store has them now, and calls Save afterwards.
void GameStats::Add(long long score, long long streak, long long lines) {
    ++gamesPlayed;
    best = std::max(best, score);
    totalScore += score;
    longestStreak = std::max(longestStreak, streak);
    linesCleared += lines;
    if (score >= kMilestone) ++reached1000;
    last.push_back(score);
    // One score was added, so dropping one is enough as long as the list held kLastKept or fewer
    // before, which FromJson sees to.
    if (static_cast<int>(last.size()) > kLastKept) last.erase(last.begin());
}

int GameStats::PercentReached1000() const {
    // Half the divisor is added first so that the division rounds to the nearest percent: 2 of 3
    // games gives (200 + 1) / 3 = 67, not 66. No games gives 0 instead of a division by zero.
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
    if (!FromJson(prefs.GetString(SAVE_KEY), s)) {
        if (log) log->Error(std::string("statistics: \"") + SAVE_KEY + "\" is damaged; starting them afresh");
        prefs.ReportDamaged(SAVE_KEY, "does not read back as statistics");
        return GameStats{};
    }
    return s;
}

// The figures are read into a local record and moved to the caller's only at the end, so damaged
// text leaves `out` as it was.
bool GameStats::FromJson(const std::string& text, GameStats& out) {
    GameStats s;
    const json j = json::parse(text, nullptr, false);
    auto count = [&](const char* key, long long& out) {
        if (!j.contains(key) || !j[key].is_number_integer() || j[key].get<long long>() < 0) return false;
        out = j[key].get<long long>();
        return true;
    };
    // Text that does not parse comes back as a discarded value, which is_object() turns down
    // before a key is looked up. A reached1000 above gamesPlayed is refused because it would give
    // more than 100 percent.
    bool ok = j.is_object() && count("gamesPlayed", s.gamesPlayed) && count("best", s.best) &&
              count("totalScore", s.totalScore) && count("longestStreak", s.longestStreak) &&
              count("linesCleared", s.linesCleared) && count("reached1000", s.reached1000) && j.contains("last") &&
              j["last"].is_array() && s.reached1000 <= s.gamesPlayed;
    if (ok) {
        for (const json& v : j["last"]) {
            if (!v.is_number_integer() || v.get<long long>() < 0) ok = false;
            else s.last.push_back(v.get<long long>());
        }
        // A longer list loses its oldest scores: of 23, the first 3 go.
        if (static_cast<int>(s.last.size()) > kLastKept) s.last.erase(s.last.begin(), s.last.end() - kLastKept);
    }
    if (ok) out = std::move(s);
    return ok;
}

void GameStats::Save(PreferenceStore& prefs) const { prefs.SetString(SAVE_KEY, ToJson()); }

}  // namespace zel

namespace zel {

namespace {

using Value = PreferenceStore::Value;

Value HigherBest(const Value*, const Value& mine, const Value& disk) {
    const int* a = std::get_if<int>(&mine);
    const int* b = std::get_if<int>(&disk);
    return a && b ? Value(std::max(*a, *b)) : mine;
}

// The other copy's statistics plus the games this copy counted since `base`.
Value AddedStats(const Value* base, const Value& mine, const Value& disk) {
    GameStats b, m, d;
    const auto* mineText = std::get_if<std::string>(&mine);
    const auto* diskText = std::get_if<std::string>(&disk);
    if (!mineText || !diskText || !GameStats::FromJson(*mineText, m) || !GameStats::FromJson(*diskText, d)) return mine;
    // Without a readable `base`, b stays empty and this copy's whole record counts as new.
    if (base)
        if (const auto* baseText = std::get_if<std::string>(base); !baseText || !GameStats::FromJson(*baseText, b))
            b = GameStats{};
    // Fewer games than at `base`: this copy reset its statistics, and that holds.
    if (m.gamesPlayed < b.gamesPlayed || m.totalScore < b.totalScore) return mine;
    // Starts from the disk's figures and adds what this copy gained: with 10 games at base, 12
    // here and 11 on disk, the result is 11 + (12 - 10) = 13.
    GameStats out = d;
    out.gamesPlayed += m.gamesPlayed - b.gamesPlayed;
    out.totalScore += m.totalScore - b.totalScore;
    out.linesCleared += std::max(0LL, m.linesCleared - b.linesCleared);
    out.reached1000 += std::max(0LL, m.reached1000 - b.reached1000);
    out.best = std::max(d.best, m.best);
    out.longestStreak = std::max(d.longestStreak, m.longestStreak);
    // The scores to append are this copy's newest. With 25 new games but only 20 scores in the
    // list, 20 are taken, so m.last.end() - added stays inside the list.
    const long long added = std::min<long long>(m.gamesPlayed - b.gamesPlayed, static_cast<long long>(m.last.size()));
    out.last.insert(out.last.end(), m.last.end() - added, m.last.end());
    if (static_cast<int>(out.last.size()) > GameStats::kLastKept)
        out.last.erase(out.last.begin(), out.last.end() - GameStats::kLastKept);
    // FromJson refuses a reached1000 above gamesPlayed, so without this limit a merged record
    // could read back as damaged.
    out.reached1000 = std::min(out.reached1000, out.gamesPlayed);
    return out.ToJson();
}

}  // namespace

void SetStoreMerges(PreferenceStore& prefs) {
    prefs.SetMerge("HighScore", HigherBest);
    prefs.SetMerge(GameStats::SAVE_KEY, AddedStats);
}

}  // namespace zel
