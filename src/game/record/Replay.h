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
};

struct Replay {
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;  // draws made from `seed` before the first deal
    std::vector<ReplayMove> moves;

    // The script text; `summary` goes into the comment at the top.
    std::string ToText(const std::string& summary) const;
    // Reads a replay written by ToText (or by hand in the same form). Only the lines a
    // played game has are accepted, so a replay can't set up pieces or cells: answers
    // what is wrong with which line, or an empty text.
    static std::string Parse(const std::string& text, Replay& out);
};

}  // namespace zel
