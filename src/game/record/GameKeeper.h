// Keeps the main game safe: after every placement the move is added to the game's moves
// file and the position is written to the preference store ("zellora_game"), so the game
// can be continued on the next launch; a game that ends (lost, or left for a new one) is
// written as a replay into the replays folder (the newest 100 kept) and counted in the
// statistics ("zellora_stats").
#pragma once

#include <functional>
#include <string>

#include "engine/object.h"
#include "game/record/GameStats.h"
#include "game/record/KeptGame.h"

namespace zel {

class TextFolder;

class GameKeeper : public Behaviour<GameKeeper> {
public:
    static constexpr int kReplaysKept = 100;
    // The replay of a game that was counted, until its file is on the disk.
    static constexpr const char* kEndingKey = "zellora_ending";

    // A second keeper keeps the daily challenge's game beside the main one: its own keys in
    // the preference store, its own folder for moves and replays, replay names of its own
    // (not numbered, so never pruned with the main game's), and word of a lost game.
    std::string saveKey = KeptGame::SAVE_KEY;
    std::string endingKey = kEndingKey;
    TextFolder* folder = nullptr;  // null: the scene's replays folder
    std::string replayPrefix;      // empty: numbered replays NNNNNN-YYYYMMDD-HHMMSS.txt
    // Called when a game is lost, with its replay's text (empty when its moves are not all
    // known) and its score.
    std::function<void(const std::string& replay, int score)> onLost;

    // The board is handed to the other keeper's game: the one in progress (still showing)
    // becomes the kept game, as the store has it after its last placement, to be continued
    // later; nothing is recorded here until this keeper deals or continues again.
    void Suspend();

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
    // Counts the game and clears the kept game in one store write, then writes its replay
    // (from `moves`) and removes its moves file. Answers the replay's text.
    std::string Finish(const KeptGame& g, const std::vector<ReplayMove>& moves);
    TextFolder* Folder() const;
    // Writes the replay of a game the last run counted but was stopped before writing.
    void FinishEnding();
    static std::string EndingJson(const std::string& name, const std::string& movesName, const std::string& text);
    static std::string ReadEnding(const std::string& json, std::string& name, std::string& movesName, std::string& text);
    std::string NextReplayName();
    void PruneReplays();
    void SaveStore();

    bool checked_ = false;   // the stored kept game has been read
    bool hasKept_ = false;   // `kept_` is a game from an earlier run not yet continued
    KeptGame kept_;
    bool live_ = false;      // a main game is being recorded in this run
    KeptGame game_;          // its name, count and figures (the board is read when kept)
    std::vector<ReplayMove> moves_;  // its placements, also in its moves file
    long lastReplayNumber_ = 0;  // of the last replay this run wrote
    double lastMoveTime_ = 0;
    int streakSeen_ = 0;
    GameStats stats_;
};

}  // namespace zel
