// Keeps the main game safe: after every placement the move is added to the game's moves
// file and the position is written to the preference store ("zellora_game"), so the game
// can be continued on the next launch; a game that ends (lost, or left for a new one) is
// written as a replay into the replays folder (the newest 100 kept) and counted in the
// statistics ("zellora_stats").
#pragma once

#include <string>

#include "engine/object.h"
#include "game/record/GameStats.h"
#include "game/record/KeptGame.h"

namespace zel {

class GameKeeper : public Behaviour<GameKeeper> {
public:
    static constexpr int kReplaysKept = 100;

    // A fresh set of pieces is about to be dealt for a new main game: the game before it,
    // if it had placements, ends here. `fromPlayer` is false for the first deal of a
    // launch or of the tutorial's hand-over, which leaves a kept game alone.
    void NewGame(bool fromPlayer);
    // A piece was placed in slot `slot` with the top-left cell of its rectangle over board
    // cell (row, column), its lines cleared and scored; `lost` when nothing fits any more.
    void Placed(int slot, int row, int column, bool lost);
    // The streak as a placement's clear left it, before a lost game ends it.
    void NoteStreak(int totalCombo);
    // The tutorial has handed over to the main game: the game about to be played goes on
    // from the tutorial's score and streak, its later deals drawn where the tutorial left
    // the generator, and its replay says so.
    void StartsAfterTutorial();

    // Whether there is a game to continue: one kept from an earlier run that reads back,
    // or the one in progress. A kept game that does not read back is dropped here with an
    // error line, the first time this is asked.
    bool CanContinue();
    // Brings the kept game back onto the board and tray (or keeps the one in progress).
    void Continue();

    const GameStats& stats();
    void ResetStats();

private:
    void LoadKept();
    KeptGame Snapshot() const;
    void Restore(const KeptGame& g);
    void Keep();
    // Adds the placement just counted in `game_` to its moves file.
    void KeepMove(const ReplayMove& move);
    // Fills in a kept game's moves from its moves file; answers what is wrong, or empty.
    std::string ReadMoves(KeptGame& g) const;
    void DropKept();
    // Writes the game's replay and counts it; clears the kept game.
    void Finish(const KeptGame& g);
    std::string NextReplayName() const;
    void PruneReplays();
    void SaveStore();

    bool checked_ = false;   // the stored kept game has been read
    bool hasKept_ = false;   // `kept_` is a game from an earlier run not yet continued
    KeptGame kept_;
    bool live_ = false;      // a main game is being recorded in this run
    KeptGame game_;          // its name, count and figures (the board is read when kept, the moves are in the file)
    double lastMoveTime_ = 0;
    int streakSeen_ = 0;
    bool statsLoaded_ = false;
    GameStats stats_;
};

}  // namespace zel
