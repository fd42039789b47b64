// Replay text: "seed S D", "tap Play", then "wait T" and "place SLOT ROW COL" per move.
#include "game/record/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace zel {

namespace {

// Starts with '#', so Parse drops it like a comment and never checks it.
constexpr const char* kHeader = "# Zellora replay 1";
// The seconds a scripted placement takes itself (11 frames at 60 per second).
constexpr double kPlaceSeconds = 11.0 / 60;

}  // namespace

// Writes what Parse reads back. The lines before the first move are fixed in order, because Parse
// wants seed before tap Play and tap Play before the moves.
std::string Replay::ToText(const std::string& summary) const {
    std::string text = std::string(kHeader) + "\n";
    if (!summary.empty()) text += "# " + summary + "\n";
    text += "# Run: zellora --headless --replay FILE, or zellora --replay FILE to watch it.\n";
    text += "frames 5\n";
    char line[96];
    std::snprintf(line, sizeof line, "seed %u %llu\n", seed, static_cast<unsigned long long>(draws));
    text += line;
    text += "tap Play\n";
    for (const ReplayMove& m : moves) {
        // A move's wait includes the placement itself, so that part is taken off here and Parse
        // adds it back. For 1.5 s, 1.5 - 0.183 rounds to "wait 1.32", which reads back as about
        // 1.503. A wait shorter than a placement clamps to 0, gets no line and reads back as
        // 0.183.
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

std::string Replay::Parse(const std::string& text, Replay& out) {
    // Filled apart from `out`, which stays as it was when a line is refused.
    Replay r;
    bool seeded = false, started = false;
    double wait = 0;
    std::istringstream in(text);
    std::string raw;
    for (int n = 1; std::getline(in, raw); ++n) {
        // Without a '#', find gives npos and substr keeps the whole line.
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::string cmd, extra;
        // Blank and comment lines are skipped but still counted, so error messages match the line
        // numbers in the text.
        if (!(words >> cmd)) continue;
        const std::string where = "line " + std::to_string(n) + ": ";
        if (cmd == "frames") {
            long frames = -1;
            // Reading `extra` must fail: a word left over makes the line invalid, here and in the
            // other commands.
            if (!(words >> frames) || frames < 0 || frames > 600 || (words >> extra)) return where + "expected frames N (0-600)";
            // Frames before tap Play are checked but add no time; after it, 30 frames count as 0.5
            // s.
            if (started) wait += static_cast<double>(frames) / 60;
        } else if (cmd == "seed") {
            unsigned long long seed = 0, draws = 0;
            if (seeded || started) return where + "seed comes once, before tap Play";
            // The seed limit keeps the cast to 32 bits below from losing anything.
            if (!(words >> seed >> draws) || seed > 0xFFFFFFFFull || draws > (1ull << 40) || (words >> extra))
                return where + "expected seed S DRAWS";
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
        } else if (cmd == "place") {
            ReplayMove m;
            if (!(words >> m.slot >> m.row >> m.column) || (words >> extra) || m.slot < 1 || m.slot > 3 || m.row < -4 ||
                m.row > 11 || m.column < -4 || m.column > 11)
                return where + "expected place SLOT ROW COL (slot 1-3, row and column -4 to 11)";
            if (!started) return where + "place comes after tap Play";
            // Waits add up until a placement uses them: "wait 1" and "frames 30" before it give
            // 1.5 + 0.183 s. Time after the last placement is dropped.
            m.wait = wait + kPlaceSeconds;
            wait = 0;
            r.moves.push_back(m);
        } else {
            return where + "a replay holds only frames, seed, tap Play, wait and place, not \"" + cmd + "\"";
        }
    }
    // tap Play is refused without a seed, so this one test covers both. A replay without moves is
    // accepted.
    if (!started) return "not a replay: no seed and tap Play";
    out = r;
    return {};
}

}  // namespace zel
