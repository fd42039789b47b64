// The replay checker: the same deal and the same moves as the scene plays them.
#include "game/rules/ReplayCheck.h"

#include "engine/random.h"
#include "game/record/Replay.h"
#include "game/rules/GameModel.h"

namespace zel {

// Replays a recorded game on a fresh GameModel and reports how it ended. The text overload parses
// and hands over to the Replay overload, which restores the generator, deals, then places the
// moves in order and stops at the first refusal. Both overloads refuse an empty catalogue, since
// either can be called directly. VerdictJson turns the result into text.
ReplayVerdict CheckReplay(const std::string& text, const std::vector<PieceShape>& catalogue) {
    ReplayVerdict v;
    if (catalogue.empty()) {
        v.reason = "no shape catalogue";
        return v;
    }
    Replay replay;
    if (std::string why = Replay::Parse(text, replay); !why.empty()) {
        v.reason = std::move(why);
        return v;
    }
    return CheckReplay(replay, catalogue);
}

ReplayVerdict CheckReplay(const Replay& replay, const std::vector<PieceShape>& catalogue) {
    ReplayVerdict v;
    if (catalogue.empty()) {
        v.reason = "no shape catalogue";
        return v;
    }
    Random random;
    random.Restore(replay.seed, replay.draws);
    GameModel game(catalogue);
    game.NewGame(random);
    // Has to follow NewGame: the first move then builds on the carried score and streak, and draws
    // continue from the recorded position whatever the opening deal used up.
    if (replay.afterTutorial) {
        game.fields.score = replay.startScore;
        game.fields.totalCombo = replay.startStreak;
        random.Restore(replay.seed, replay.drawsAfterTutorial);
    }
    for (const ReplayMove& m : replay.moves) {
        const MoveRefusal why = game.Place(m.slot - 1, m.row, m.column, random);
        if (why != MoveRefusal::None) {
            v.reason = "line " + std::to_string(m.line) + ": place " + std::to_string(m.slot) + " " +
                       std::to_string(m.row) + " " + std::to_string(m.column) + ": " + RefusalText(why);
            // The result fields are still at their defaults here, so a refused replay reports no
            // partial score.
            return v;
        }
    }
    v.accepted = true;
    v.score = game.fields.score;
    v.placements = game.placements;
    v.lines = game.linesCleared;
    v.over = game.over;
    v.board = game.board;
    return v;
}

// Leaves out `accepted` and `reason`, so a refused verdict looks like a zero score; callers check
// `accepted` first.
std::string VerdictJson(const ReplayVerdict& v) {
    std::string s = "{\"score\":" + std::to_string(v.score) + ",\"placements\":" + std::to_string(v.placements) +
                    ",\"lines\":" + std::to_string(v.lines) + ",\"over\":" + (v.over ? "true" : "false") + ",\"board\":[";
    for (int i = 0; i < 64; ++i) {
        const int c = v.board.colour[static_cast<std::size_t>(i)];
        if (i) s += ',';
        s += c < 0 ? std::string("null") : std::to_string(c);
    }
    return s + "]}";
}

}  // namespace zel
