// A move of the main game, step by step in the order the board plays it.
#include "game/rules/GameModel.h"

namespace zel {

namespace {

// Plays a game on plain data: NewGame deals, Place turns a board position into a cell mask, and
// PlaceOn carries the move out. PlaceOn makes its refusal tests first and then changes score,
// board and tray in a fixed order. The generator comes from the caller and is handed on to the
// refills, so the same state and the same moves must go with the same generator to repeat a game.
int Bits(CellMask m) {
    int n = 0;
    for (; m; m &= m - 1) ++n;
    return n;
}

}  // namespace

void GameModel::NewGame(Random& random) {
    board = BoardState{};
    fields.score = 0;
    fields.totalCombo = 0;
    over = false;
    placements = 0;
    linesCleared = 0;
    // The board is emptied first because the refill looks at its taken cells.
    RefillTray(tray, board.occupied, *catalogue_, random);
}

MoveRefusal GameModel::Place(int slot, int row, int column, Random& random, MoveOutcome* outcome) {
    if (over) return MoveRefusal::GameOver;
    if (slot < 0 || slot > 2) return MoveRefusal::NoSuchSlot;
    CellMask cells = 0;
    if (!tray[static_cast<std::size_t>(slot)].shape.Cover(row, column, cells)) return MoveRefusal::OffBoard;
    return PlaceOn(slot, cells, random, outcome);
}

MoveRefusal GameModel::PlaceOn(int slot, CellMask cells, Random& random, MoveOutcome* outcome) {
    if (over) return MoveRefusal::GameOver;
    if (slot < 0 || slot > 2) return MoveRefusal::NoSuchSlot;
    TraySlot& piece = tray[static_cast<std::size_t>(slot)];
    if (!piece.waiting) return MoveRefusal::SlotPlaced;
    if (cells & board.occupied) return MoveRefusal::CellsTaken;
    if (Bits(cells) != piece.shape.squares) return MoveRefusal::WrongCells;

    // Nothing has been changed up to here, so a refused move leaves the game and `outcome` as they
    // were.
    MoveOutcome o;
    o.placed = true;
    o.cells = cells;
    ScorePlacement(fields, piece.shape.squares);
    board.Fill(cells, piece.colour);
    // Must come before the count below, or the last piece would still be counted as waiting and no
    // refill would follow.
    piece.waiting = false;
    // The tray refills before the clear: its fit tests see the board with the new piece.
    if (WaitingCount(tray) == 0) {
        RefillTray(tray, board.occupied, *catalogue_, random);
        o.refilled = true;
    }
    // The lines are kept in the outcome before clearing, since the board no longer shows them
    // afterwards and the score and totals still need them.
    o.cleared = board.Full();
    board.Clear(o.cleared);
    o.award = ScoreClear(fields, o.cleared.Count(), PlainRun::EndsStreak);
    // Tested after the clear, because the freed cells may make room for a waiting piece.
    if (!AnyWaitingFits(tray, board.occupied)) {
        fields.totalCombo = 0;
        over = true;
        o.lost = true;
    }
    ++placements;
    linesCleared += o.cleared.Count();
    if (outcome) *outcome = o;
    return MoveRefusal::None;
}

const char* RefusalText(MoveRefusal why) {
    switch (why) {
        case MoveRefusal::None: return "placed";
        case MoveRefusal::GameOver: return "the game is already over";
        case MoveRefusal::NoSuchSlot: return "there is no such tray slot";
        case MoveRefusal::SlotPlaced: return "that slot's piece is already placed";
        case MoveRefusal::OffBoard: return "a square would lie off the board";
        case MoveRefusal::CellsTaken: return "a square would lie on a taken cell";
        case MoveRefusal::WrongCells: return "the cells do not match the piece";
    }
    return "refused";
}

}  // namespace zel
