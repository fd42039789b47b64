// Checks a replay with the rules alone: no scene, no frames. Reads the replay's text, deals
// from its generator state, plays each placement on the model and answers the final score,
// placements, lines cleared and board, or why the replay is refused. Bounded in size, lines,
// placements and generator draws, so any text is answered at once; safe to run on many
// threads at a time (each call owns its game).
#pragma once

#include <string>
#include <vector>

#include "game/rules/BoardState.h"
#include "game/rules/PieceShape.h"

namespace zel {

struct ReplayVerdict {
    bool accepted = false;
    std::string reason;  // why it was refused, naming the line
    int score = 0;
    int placements = 0;
    int lines = 0;       // lines cleared over the whole game
    bool over = false;   // the game ended: no waiting piece fits
    BoardState board;
};

ReplayVerdict CheckReplay(const std::string& text, const std::vector<PieceShape>& catalogue);
// The same for a replay already read (Replay::Parse).
ReplayVerdict CheckReplay(const struct Replay& replay, const std::vector<PieceShape>& catalogue);

// {"score":..,"placements":..,"lines":..,"over":..,"board":[64 entries, null or colour]}
std::string VerdictJson(const ReplayVerdict& v);

}  // namespace zel
