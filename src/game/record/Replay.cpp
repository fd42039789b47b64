// Replay text: "seed S D", "tap Play", then "wait T" and "place SLOT ROW COL" per move.
#include "game/record/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <cstdlib>
#include <charconv>

namespace zel {

namespace {

// Turns a game into script text and reads such text back. ToText writes the form meant for keeping
// and Parse accepts that form, while RunScript writes a variant whose pauses are whole frames.
// Both writers take the time a scripted placement itself lasts off each move's wait, and Parse
// adds it again, so the two sides must use the same constant. Parse works in a single pass: pauses
// pile up until a place line claims them, and flags enforce the order seed, tap Play, optional
// start, then moves. The caller's replay changes only if the whole text is accepted.
constexpr const char* kHeader = "# Zellora replay 1";
// The seconds a scripted placement takes itself (11 frames at 60 per second).
constexpr double kPlaceSeconds = 11.0 / 60;

}  // namespace

std::string Replay::ToText(const std::string& summary) const {
    std::string text = std::string(kHeader) + "\n";
    // The summary has to be a single line, because the "#" covers only the text up to the next
    // line break.
    if (!summary.empty()) text += "# " + summary + "\n";
    text += "# Run: zellora --headless --replay FILE, or zellora --replay FILE to watch it.\n";
    text += "frames 5\n";
    // Room enough for the longest start line: two 11-character ints, a 20-digit count, the word
    // and blanks come to 51 characters.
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
        // A wait of 2 s leaves 1.8167 after the placement's own time and is written as 1.82; Parse
        // makes that 2.0033. Rounding comes before the test below, so a pause under half a
        // hundredth gives no line at all.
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
        // Here the pause becomes whole frames: a wait of 2 s gives 1.8167 * 60 = 109. A wait
        // shorter than the placement itself gives 0, and the frames line is still written.
        long frames = std::lround(std::max(0.0, m.wait - kPlaceSeconds) * 60);
        if (maxPauseFrames >= 0) frames = std::min(frames, maxPauseFrames);
        script += "frames " + std::to_string(frames) + '\n';
        script += "place " + std::to_string(m.slot) + ' ' + std::to_string(m.row) + ' ' + std::to_string(m.column) + '\n';
    }
    return script;
}

namespace {

// A line's words, split on blanks, without copying the text.
struct Words {
    // What is still unread of the line. It is a view, so the text behind it must outlive this
    // object and the words it hands out.
    std::string_view rest;
    bool Next(std::string_view& word) {
        std::size_t i = 0;
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '\r')) ++i;
        if (i == rest.size()) return false;
        std::size_t j = i;
        while (j < rest.size() && rest[j] != ' ' && rest[j] != '\t' && rest[j] != '\r') ++j;
        // The word is cut out before `rest` moves on, since `i` and `j` count from the old start.
        word = rest.substr(i, j - i);
        rest = rest.substr(j);
        return true;
    }
    // True when only blanks remain. It uses up a word if there is one, so it belongs last in a
    // check.
    bool Done() {
        std::string_view extra;
        return !Next(extra);
    }
    // A whole word of digits with an optional leading "-".
    template <class T>
    bool Integer(T& out) {
        std::string_view w;
        if (!Next(w)) return false;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
        // Both tests are needed: the first catches overflow and words without digits, the second a
        // number with something behind it, such as "12x".
        return ec == std::errc() && end == w.data() + w.size();
    }
    bool Number(double& out) {
        std::string_view w;
        // The limit keeps the word and its closing zero inside the buffer; strtod needs that zero,
        // which a view doesn't supply.
        if (!Next(w) || w.size() > 32) return false;
        char buffer[40];
        w.copy(buffer, w.size());
        buffer[w.size()] = 0;
        char* end = nullptr;
        out = std::strtod(buffer, &end);
        return end == buffer + w.size();
    }
};

}  // namespace

std::string Replay::Parse(const std::string& text, Replay& out) {
    if (text.size() > kMaxBytes) return "a replay is at most " + std::to_string(kMaxBytes) + " bytes";
    Replay r;
    bool seeded = false, started = false, placed = false;
    // Seconds of pause gathered since the previous placement, from wait and frames lines alike.
    double wait = 0;
    const std::string_view all(text);
    std::size_t at = 0;
    for (int n = 1; at < all.size(); ++n) {
        std::size_t eol = all.find('\n', at);
        if (eol == std::string_view::npos) eol = all.size();
        const std::string_view raw = all.substr(at, eol - at);
        // Steps over the line break. At the last line this may pass the end of the text, which the
        // loop's test allows for.
        at = eol + 1;
        if (raw.size() > kMaxLineLength)
            return "line " + std::to_string(n) + ": longer than " + std::to_string(kMaxLineLength) + " characters";
        // Everything from "#" on is dropped; without one, find gives npos and substr keeps the
        // whole line.
        Words words{raw.substr(0, raw.find('#'))};
        std::string_view cmd;
        if (!words.Next(cmd)) continue;
        auto where = [n] { return "line " + std::to_string(n) + ": "; };
        if (cmd == "frames") {
            long frames = -1;
            if (!words.Integer(frames) || frames < 0 || frames > 600 || !words.Done())
                return where() + "expected frames N (0-600)";
            // Frames before tap Play are accepted but not counted, as no move is being timed yet.
            // Afterwards "frames 109" adds 109 / 60 s.
            if (started) wait += static_cast<double>(frames) / 60;
        } else if (cmd == "seed") {
            unsigned long long seed = 0, draws = 0;
            if (seeded || started) return where() + "seed comes once, before tap Play";
            // The seed is read into a wider type and checked here, before it is narrowed to 32
            // bits.
            if (!words.Integer(seed) || !words.Integer(draws) || seed > 0xFFFFFFFFull || !words.Done())
                return where() + "expected seed S DRAWS";
            if (draws > kMaxDraws)
                return where() + "no game draws more than " + std::to_string(kMaxDraws) + " times before its deal";
            r.seed = static_cast<std::uint32_t>(seed);
            r.draws = draws;
            seeded = true;
        } else if (cmd == "tap") {
            std::string_view name;
            if (!words.Next(name) || name != "Play" || !words.Done()) return where() + "a replay only taps Play";
            if (!seeded || started) return where() + "tap Play comes once, after seed";
            started = true;
        } else if (cmd == "wait") {
            double seconds = -1;
            // NaN would slip through both range comparisons, so isfinite has to be asked as well.
            if (!words.Number(seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > 3600 || !words.Done())
                return where() + "expected wait SECONDS (0-3600)";
            if (!started) return where() + "wait comes after tap Play";
            wait += seconds;
        } else if (cmd == "start") {
            long long score = -1, streak = -1;
            unsigned long long draws = 0;
            if (!words.Integer(score) || !words.Integer(streak) || !words.Integer(draws) || !words.Done())
                return where() + "expected start SCORE STREAK DRAWS";
            if (!started || placed || r.afterTutorial) return where() + "start comes once, after tap Play and before any place";
            if (score != kTutorialScore || streak != kTutorialStreak)
                return where() + "a game starts at 0 or where the tutorial leaves it (start " + std::to_string(kTutorialScore) +
                       " " + std::to_string(kTutorialStreak) + " DRAWS)";
            // The deal takes six draws, so with a seed line of 10 draws the smallest count
            // accepted is 16.
            if (draws > kMaxDraws || draws < r.draws + 6)
                return where() + "the tutorial's draws come after the deal's and are at most " + std::to_string(kMaxDraws);
            r.afterTutorial = true;
            r.startScore = kTutorialScore;
            r.startStreak = kTutorialStreak;
            r.drawsAfterTutorial = draws;
        } else if (cmd == "place") {
            ReplayMove m;
            // The range reaches past the 8 x 8 board on both sides. Whether the piece fits there
            // is not decided here.
            if (!words.Integer(m.slot) || !words.Integer(m.row) || !words.Integer(m.column) || !words.Done() ||
                m.slot < 1 || m.slot > 3 || m.row < -4 || m.row > 11 || m.column < -4 || m.column > 11)
                return where() + "expected place SLOT ROW COL (slot 1-3, row and column -4 to 11)";
            if (!started) return where() + "place comes after tap Play";
            if (r.moves.size() >= kMaxPlacements) return where() + "more than " + std::to_string(kMaxPlacements) + " placements";
            // Undoes the subtraction made when writing, so `wait` again means the time since the
            // previous placement.
            m.wait = wait + kPlaceSeconds;
            m.line = n;
            placed = true;
            // The next move starts its own pause; one after the last placement ends up in no move.
            wait = 0;
            r.moves.push_back(m);
        } else {
            return where() + "a replay holds only frames, seed, tap Play, start, wait and place, not \"" + std::string(cmd) +
                   "\"";
        }
    }
    // Being started implies a seed was read, as tap Play is refused without one.
    if (!started) return "not a replay: no seed and tap Play";
    out = std::move(r);
    return {};
}

}  // namespace zel
