// One main game as plain data: the board, the tray, the score keeper's fields and whether
// the game is over; a move is played in the order a player sees it: the squares are scored,
// the piece hides or the tray refills against the board before the clear, full lines
// clear and score with the streak, and the fit test decides whether the game goes on.
// No scene, no engine object, no global: copy it, run thousands side by side.
#pragma once

#include <vector>

#include "engine/random.h"
#include "game/rules/BoardState.h"
#include "game/rules/Scoring.h"
#include "game/rules/Tray.h"

namespace zel {

// What one move did, for a view to show and a checker to count.
struct MoveOutcome {
    bool placed = false;
    CellMask cells = 0;     // the cells the piece took
    bool refilled = false;  // it was the last waiting piece: the tray was dealt again
    FullLines cleared;
    ClearAward award;
    bool lost = false;      // no waiting piece fits any more
};

// Why a move can't be played.
enum class MoveRefusal { None, GameOver, NoSuchSlot, SlotPlaced, OffBoard, CellsTaken, WrongCells };

class GameModel {
public:
    explicit GameModel(const std::vector<PieceShape>& catalogue) : catalogue_(&catalogue) {}

    BoardState board;
    Tray tray{};
    ScoreFields fields;
    bool over = false;
    int placements = 0;
    int linesCleared = 0;

    // A new game: an empty board, score and streak 0 (the count of plain placements is left
    // as it was, as on the device), the tray refilled from `random`.
    void NewGame(Random& random);

    // The piece in `slot` (0-2) with the top-left of its rectangle over board cell (row, column).
    MoveRefusal Place(int slot, int row, int column, Random& random, MoveOutcome* outcome = nullptr);
    // The piece in `slot` onto exactly `cells` (the cells the board showed it over): as many
    // free cells as it has squares.
    MoveRefusal PlaceOn(int slot, CellMask cells, Random& random, MoveOutcome* outcome = nullptr);

    const std::vector<PieceShape>& catalogue() const { return *catalogue_; }

private:
    const std::vector<PieceShape>* catalogue_;
};

const char* RefusalText(MoveRefusal why);

}  // namespace zel
