// A main game as a replay: the generator's state when its first pieces were dealt and the
// player's placements with the time before each. Written as a short game script (see
// docs/scripted-runs.md, "Replays"), so a shared replay can be run and its score checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

struct ReplayMove {
    int slot = 1;       // tray slot 1-3
    int row = 0;        // board cell under the top-left cell of the piece's rectangle
    int column = 0;
    double wait = 0;    // seconds of play since the previous placement (or the deal)
    int line = 0;       // where it stands in the replay's text, when read from one
};

struct Replay {
    // A replay larger than any game writes is refused before it is read, and so is a
    // generator state no launch reaches: restoring it would mean drawing for hours. Half a
    // million pieces a launch is weeks of play; the game starts its generator afresh before.
    static constexpr std::size_t kMaxBytes = 4u << 20;
    static constexpr std::size_t kMaxLineLength = 256;
    static constexpr std::size_t kMaxPlacements = 100000;
    static constexpr std::uint64_t kMaxDraws = 1u << 20;
    // The most a game's generator can have drawn: its deal, then six draws a refill.
    static constexpr std::uint64_t kMaxGameDraws = kMaxDraws + 6 * kMaxPlacements;
    // Where the first-run tutorial leaves the score and the streak: the first main game
    // after it starts from there, and a replay may start nowhere else but 0 or here.
    static constexpr int kTutorialScore = 550;
    static constexpr int kTutorialStreak = 3;

    std::uint32_t seed = 0;
    std::uint64_t draws = 0;  // draws made from `seed` before the first deal
    // The first game after the tutorial: it starts with the tutorial's score and streak,
    // and its later deals draw from where the tutorial left the generator.
    bool afterTutorial = false;
    int startScore = 0, startStreak = 0;
    std::uint64_t drawsAfterTutorial = 0;
    std::vector<ReplayMove> moves;

    // The script text; `summary` goes into the comment at the top.
    std::string ToText(const std::string& summary) const;
    // The replay as the script a player's run is brought back with: the deal, the start
    // after the tutorial, and each placement after its pause in frames, at most
    // `maxPauseFrames` (none when negative).
    std::string RunScript(long maxPauseFrames) const;
    // Reads a replay written by ToText (or by hand in the same form). Only the lines a
    // played game has are accepted, so a replay can't set up pieces or cells: answers
    // what is wrong with which line, or an empty text.
    static std::string Parse(const std::string& text, Replay& out);
};

}  // namespace zel
