// Replay text: "seed S D", "tap Play", then "wait T" and "place SLOT ROW COL" per move.
#include "game/record/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace zel {

namespace {

constexpr const char* kHeader = "# Zellora replay 1";
// The seconds a scripted placement takes itself (11 frames at 60 per second).
constexpr double kPlaceSeconds = 11.0 / 60;

}  // namespace

std::string Replay::ToText(const std::string& summary) const {
    std::string text = std::string(kHeader) + "\n";
    if (!summary.empty()) text += "# " + summary + "\n";
    text += "# Run: zellora --headless --replay FILE, or zellora --replay FILE to watch it.\n";
    text += "frames 5\n";
    char line[96];
    std::snprintf(line, sizeof line, "seed %u %llu\n", seed, static_cast<unsigned long long>(draws));
    text += line;
    text += "tap Play\n";
    if (afterTutorial) {
        std::snprintf(line, sizeof line, "start %d %d %llu\n", startScore, startStreak,
                      static_cast<unsigned long long>(drawsAfterTutorial));
        text += line;
    }
    for (const ReplayMove& m : moves) {
        const double wait = std::round(std::max(0.0, m.wait - kPlaceSeconds) * 100) / 100;
        if (wait > 0) {
            std::snprintf(line, sizeof line, "wait %.2f\n", wait);
            text += line;
        }
        std::snprintf(line, sizeof line, "place %d %d %d\n", m.slot, m.row, m.column);
        text += line;
    }
    return text;
}

std::string Replay::RunScript(long maxPauseFrames) const {
    std::string script = "frames 5\nseed " + std::to_string(seed) + ' ' + std::to_string(draws) + "\ntap Play\n";
    if (afterTutorial)
        script += "start " + std::to_string(startScore) + ' ' + std::to_string(startStreak) + ' ' +
                  std::to_string(drawsAfterTutorial) + '\n';
    for (const ReplayMove& m : moves) {
        long frames = std::lround(std::max(0.0, m.wait - kPlaceSeconds) * 60);
        if (maxPauseFrames >= 0) frames = std::min(frames, maxPauseFrames);
        script += "frames " + std::to_string(frames) + '\n';
        script += "place " + std::to_string(m.slot) + ' ' + std::to_string(m.row) + ' ' + std::to_string(m.column) + '\n';
    }
    return script;
}

std::string Replay::Parse(const std::string& text, Replay& out) {
    if (text.size() > kMaxBytes) return "a replay is at most " + std::to_string(kMaxBytes) + " bytes";
    Replay r;
    bool seeded = false, started = false, placed = false;
    double wait = 0;
    std::istringstream in(text);
    std::string raw;
    for (int n = 1; std::getline(in, raw); ++n) {
        if (raw.size() > kMaxLineLength)
            return "line " + std::to_string(n) + ": longer than " + std::to_string(kMaxLineLength) + " characters";
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::string cmd, extra;
        if (!(words >> cmd)) continue;
        const std::string where = "line " + std::to_string(n) + ": ";
        if (cmd == "frames") {
            long frames = -1;
            if (!(words >> frames) || frames < 0 || frames > 600 || (words >> extra)) return where + "expected frames N (0-600)";
            if (started) wait += static_cast<double>(frames) / 60;
        } else if (cmd == "seed") {
            unsigned long long seed = 0, draws = 0;
            if (seeded || started) return where + "seed comes once, before tap Play";
            if (!(words >> seed >> draws) || seed > 0xFFFFFFFFull || (words >> extra))
                return where + "expected seed S DRAWS";
            if (draws > kMaxDraws) return where + "no game draws more than " + std::to_string(kMaxDraws) + " times before its deal";
            r.seed = static_cast<std::uint32_t>(seed);
            r.draws = draws;
            seeded = true;
        } else if (cmd == "tap") {
            std::string name;
            if (!(words >> name) || name != "Play" || (words >> extra)) return where + "a replay only taps Play";
            if (!seeded || started) return where + "tap Play comes once, after seed";
            started = true;
        } else if (cmd == "wait") {
            double seconds = -1;
            if (!(words >> seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > 3600 || (words >> extra))
                return where + "expected wait SECONDS (0-3600)";
            if (!started) return where + "wait comes after tap Play";
            wait += seconds;
        } else if (cmd == "start") {
            long long score = -1, streak = -1;
            unsigned long long draws = 0;
            if (!(words >> score >> streak >> draws) || (words >> extra)) return where + "expected start SCORE STREAK DRAWS";
            if (!started || placed || r.afterTutorial) return where + "start comes once, after tap Play and before any place";
            if (score != kTutorialScore || streak != kTutorialStreak)
                return where + "a game starts at 0 or where the tutorial leaves it (start " + std::to_string(kTutorialScore) +
                       " " + std::to_string(kTutorialStreak) + " DRAWS)";
            if (draws > kMaxDraws || draws < r.draws + 6)
                return where + "the tutorial's draws come after the deal's and are at most " + std::to_string(kMaxDraws);
            r.afterTutorial = true;
            r.startScore = kTutorialScore;
            r.startStreak = kTutorialStreak;
            r.drawsAfterTutorial = draws;
        } else if (cmd == "place") {
            ReplayMove m;
            if (!(words >> m.slot >> m.row >> m.column) || (words >> extra) || m.slot < 1 || m.slot > 3 || m.row < -4 ||
                m.row > 11 || m.column < -4 || m.column > 11)
                return where + "expected place SLOT ROW COL (slot 1-3, row and column -4 to 11)";
            if (!started) return where + "place comes after tap Play";
            if (r.moves.size() >= kMaxPlacements) return where + "more than " + std::to_string(kMaxPlacements) + " placements";
            m.wait = wait + kPlaceSeconds;
            m.line = n;
            placed = true;
            wait = 0;
            r.moves.push_back(m);
        } else {
            return where + "a replay holds only frames, seed, tap Play, start, wait and place, not \"" + cmd + "\"";
        }
    }
    if (!started) return "not a replay: no seed and tap Play";
    out = r;
    return {};
}

}  // namespace zel
