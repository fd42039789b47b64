// The game said in words, for a player who cannot see the screen: the page's screen-reader
// mode and the desktop's spoken cues both read these sentences, so they are the same words
// everywhere. Plain data in, sentences out; what fits and what clears comes from the rules.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/Language.h"
#include "game/rules/BoardState.h"
#include "game/rules/PieceShape.h"

namespace zel {

// What a listener needs of the game at one moment, as a scene reader fills it in.
struct ReaderView {
    struct Piece {
        PieceShape shape;
        int colour = -1;       // palette index, -1 when unknown
        bool waiting = false;  // at home with its squares showing
    };
    // The piece lifted with the keys: its slot (0-2) and the board cell under the top-left
    // of its rectangle (the rules' numbering: row 0 at the bottom).
    struct Held {
        int slot = 0;
        int row = 0;
        int column = 0;
    };

    bool playing = false;  // a board and its tray are shown (main game or tutorial)
    BoardState board;
    std::array<Piece, 3> tray{};
    std::optional<Held> held;
    int letGos = 0;      // how often a lifted piece was let go with the keys (counts up)
    int score = 0;
    int best = 0;
    int streak = 0;      // clearing placements in a row
    bool over = false;   // the game is lost: no piece fits, or the game-over panel shows
    std::string focus;   // the label of the control the focus ring is on, empty when none
};

// The texts the cues are made of, in one table so each is translated once (in the
// context "spoken cue"); the counts of points are plural messages of their own.
enum class CueText {
    // Sentences and their parts; the texts, with {1}, {2} for what is filled in, are in Announcer.cpp.
    Lifted,
    At,
    Fits,
    FitsClears,
    NoFit,
    Refused,
    PutBack,
    NewPieces,
    GameOver,
    Focus,
    Row,
    Rows,
    Column,
    Columns,
    And,
    ListComma,
    TrayComma,
    Span,
    Run,
    Empty,
    Filled,
    PieceSize,
    RowReading,
    BoardEmpty,
    TrayPiece,
    TrayPlaced,
    TrayLifted,
    Status,
    Count,  // not a text
};
// The text as written (English).
const char* CueString(CueText id);
// The text `id` in `language`, with {1}, {2}, ... filled in from `args`.
std::string Cue(CueText id, std::initializer_list<std::string> args = {}, const Language& language = Language{});

// Every function below speaks `language`, English when none is given.
// "L, 3 high, 2 wide": the piece's kind and the size of its rectangle.
std::string DescribePiece(const PieceShape& shape, const Language& language = Language{});
// "red dot", "empty": a board cell by its colour and that colour's pattern.
std::string DescribeCell(int colour, const Language& language = Language{});
// "Row 3: 1 to 4 empty, 5 red dot, 6 to 8 empty." Rows count from 1 at the top.
std::string DescribeRow(const BoardState& board, int rowFromTop, const Language& language = Language{});
// Every row that has a filled cell, top first, or that the board is empty.
std::vector<std::string> DescribeBoard(const BoardState& board, const Language& language = Language{});
// "fits, clears row 4 and column 2" or "does not fit": the piece at (row, column) in the
// rules' numbering.
std::string DescribeFit(const BoardState& board, const PieceShape& shape, int colour, int row, int column,
                        const Language& language = Language{});

class Announcer {
public:
    // Whether a change of the focus ring's control is said (the desktop; a page's screen
    // reader says the focused element itself).
    bool sayFocus = false;

    // The sentences `now` adds to the view seen before, in the order they happened, in
    // `language`.
    std::vector<std::string> Update(const ReaderView& now, const Language& language = Language{});

private:
    std::optional<ReaderView> last_;

    static void Placement(const ReaderView& was, const ReaderView& now, const Language& language,
                          std::vector<std::string>& out);
};

}  // namespace zel
