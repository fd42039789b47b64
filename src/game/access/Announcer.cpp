// The cues' sentences: the text table, the words for pieces, cells and rows, and what one
// view of the game adds to the one before.
#include "game/access/Announcer.h"

#include <initializer_list>

namespace zel {

namespace {

constexpr int kSide = 8;

// The sentences' texts, by CueText. A translation replaces this table's entries.
constexpr const char* kTexts[] = {
    "Lifted piece {1}: {2}.",
    "Row {1}, column {2}: {3}.",
    "fits",
    "fits, clears {1}",
    "does not fit",
    "Placed, {1} points.",
    "Placed, 1 point.",
    "Cleared {1}: {2} points, streak {3}.",
    "Does not fit there: back in the tray.",
    "Back in the tray.",
    "New pieces: {1}.",
    "Game over. Score {1}, best {2}.",
    "{1}, button.",
    "row {1}",
    "rows {1}",
    "column {1}",
    "columns {1}",
    " and ",
    "empty",
    "{1}, {2} high, {3} wide",
    "Row {1}: {2}.",
    "The board is empty.",
    "Piece {1}: {2}",
    "Piece {1}: placed",
    "{1}, lifted",
    "Score {1}, best {2}",
};
static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<std::size_t>(CueText::Count), "a text for every cue");

// The palette's colours, each with the pattern it carries when colour patterns are on.
constexpr const char* kCellNames[] = {"red dot",    "green triangle", "blue upright bars", "yellow plus",
                                      "purple frame", "orange cross",  "pink ring",         "jade flat bars"};

std::string N(int n) { return std::to_string(n); }

int Waiting(const ReaderView& v) {
    int n = 0;
    for (const auto& p : v.tray) n += p.waiting;
    return n;
}

// "1, 2 and 3".
std::string JoinAnd(const std::vector<std::string>& items, const char* comma = ", ") {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) s += i + 1 == items.size() ? CueString(CueText::And) : comma;
        s += items[i];
    }
    return s;
}

// Lines in the players' numbering: rows from 1 at the top, columns from 1 at the left.
std::string DescribeLines(const FullLines& lines) {
    std::vector<std::string> rows, columns, parts;
    for (int r = kSide - 1; r >= 0; --r)
        if ((lines.rows >> r) & 1) rows.push_back(std::to_string(kSide - r));
    for (int c = 0; c < kSide; ++c)
        if ((lines.columns >> c) & 1) columns.push_back(std::to_string(c + 1));
    if (rows.size() == 1) parts.push_back(Cue(CueText::Row, {rows[0]}));
    else if (!rows.empty()) parts.push_back(Cue(CueText::Rows, {JoinAnd(rows)}));
    if (columns.size() == 1) parts.push_back(Cue(CueText::Column, {columns[0]}));
    else if (!columns.empty()) parts.push_back(Cue(CueText::Columns, {JoinAnd(columns)}));
    return JoinAnd(parts);
}

bool FullRow(const PieceShape& s, int r) {
    for (int c = 0; c < s.columns; ++c)
        if (!s.Has(r, c)) return false;
    return true;
}
bool FullColumn(const PieceShape& s, int c) {
    for (int r = 0; r < s.rows; ++r)
        if (!s.Has(r, c)) return false;
    return true;
}

const char* PieceKind(const PieceShape& s) {
    if (s.squares == 1) return "single";
    if (s.squares == s.rows * s.columns) return s.rows == 1 || s.columns == 1 ? "line" : s.rows == s.columns ? "square" : "block";
    // An edge row and an edge column, nothing else: an L (a corner when it is as wide as high).
    if (s.squares == s.rows + s.columns - 1 && (FullRow(s, 0) || FullRow(s, s.rows - 1)) &&
        (FullColumn(s, 0) || FullColumn(s, s.columns - 1)))
        return s.rows == s.columns ? "corner" : "L";
    if (s.squares == 4 && s.rows * s.columns == 6) {
        // Three in a line with the fourth at the middle: a T; else a step, S or Z by its slant.
        if (s.rows == 2 ? (FullRow(s, 0) || FullRow(s, 1)) : (FullColumn(s, 0) || FullColumn(s, 1))) return "T";
        const bool rising = s.rows == 2 ? s.Has(0, 2) : s.Has(2, 1);
        return rising ? "S" : "Z";
    }
    return "piece";
}

// Where the placed piece went: the place whose cells, with the full lines cleared, leave
// the board as it is now. The held place is tried first.
bool FindPlacement(const BoardState& was, CellMask now, const PieceShape& shape, const std::optional<ReaderView::Held>& held,
                   FullLines& lines) {
    auto tryAt = [&](int row, int column) {
        CellMask cells = 0;
        if (!shape.Cover(row, column, cells) || (cells & was.occupied)) return false;
        BoardState b;
        b.occupied = was.occupied | cells;
        const FullLines full = b.Full();
        if ((b.occupied & ~full.Cells()) != now) return false;
        lines = full;
        return true;
    };
    if (held && tryAt(held->row, held->column)) return true;
    for (int row = kSide - 1; row >= 0; --row)
        for (int column = 0; column < kSide; ++column)
            if (tryAt(row, column)) return true;
    return false;
}

std::string DescribeTray(const ReaderView& v) {
    std::vector<std::string> pieces;
    for (const auto& p : v.tray)
        if (p.waiting) pieces.push_back(DescribePiece(p.shape));
    std::string s;
    for (std::size_t i = 0; i < pieces.size(); ++i) s += (i ? "; " : "") + pieces[i];
    return s;
}


}  // namespace

const char* CueString(CueText id) { return kTexts[static_cast<int>(id)]; }

// {1}, {2}, ... are replaced by `args`: a translation may put them in any order.
std::string Cue(CueText id, std::initializer_list<std::string> args) {
    const std::string text = CueString(id);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t k = static_cast<std::size_t>(text[i + 1] - '1');
            if (k < args.size()) out += *(args.begin() + k);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string DescribePiece(const PieceShape& shape) {
    return Cue(CueText::PieceSize, {PieceKind(shape), N(shape.rows), N(shape.columns)});
}

std::string DescribeCell(int colour) {
    return colour >= 0 && colour < 8 ? kCellNames[colour] : colour < 0 ? CueString(CueText::Empty) : "filled";
}

std::string DescribeRow(const BoardState& board, int rowFromTop) {
    const int row = kSide - rowFromTop;
    std::vector<std::string> runs;
    for (int c = 0; c < kSide;) {
        const int i = kSide * row + c;
        const int colour = board.Taken(i) ? board.colour[static_cast<std::size_t>(i)] : -1;
        const bool taken = board.Taken(i);
        int end = c;
        while (end + 1 < kSide && board.Taken(kSide * row + end + 1) == taken &&
               (!taken || board.colour[static_cast<std::size_t>(kSide * row + end + 1)] == colour))
            ++end;
        std::string run = std::to_string(c + 1);
        if (end > c) run += (end == c + 1 ? CueString(CueText::And) : std::string(" to ")) + std::to_string(end + 1);
        runs.push_back(run + " " + DescribeCell(taken ? colour : -1));
        c = end + 1;
    }
    std::string all;
    for (std::size_t i = 0; i < runs.size(); ++i) all += (i ? ", " : "") + runs[i];
    return Cue(CueText::RowReading, {N(rowFromTop), all});
}

std::vector<std::string> DescribeBoard(const BoardState& board) {
    std::vector<std::string> rows;
    for (int r = 1; r <= kSide; ++r) {
        const CellMask line = CellMask{0xff} << (kSide * (kSide - r));
        if (board.occupied & line) rows.push_back(DescribeRow(board, r));
    }
    if (rows.empty()) rows.push_back(CueString(CueText::BoardEmpty));
    return rows;
}

std::string DescribeFit(const BoardState& board, const PieceShape& shape, int colour, int row, int column) {
    CellMask cells = 0;
    if (!shape.Cover(row, column, cells) || (cells & board.occupied)) return CueString(CueText::NoFit);
    BoardState after = board;
    after.Fill(cells, colour < 0 ? 0 : colour);
    const FullLines full = after.Full();
    if (full.Count() == 0) return CueString(CueText::Fits);
    return Cue(CueText::FitsClears, {DescribeLines(full)});
}

void Announcer::Placement(const ReaderView& was, const ReaderView& now, std::vector<std::string>& out) const {
    // The placed piece: the one that stopped waiting, or the last waiting one when the tray
    // was dealt again.
    int slot = -1, waiting = 0;
    for (int i = 0; i < 3; ++i) {
        const auto& p = was.tray[static_cast<std::size_t>(i)];
        if (p.waiting) ++waiting;
        if (p.waiting && !now.tray[static_cast<std::size_t>(i)].waiting) slot = i;
    }
    if (slot < 0 && waiting == 1)
        for (int i = 0; i < 3; ++i)
            if (was.tray[static_cast<std::size_t>(i)].waiting) slot = i;
    const int points = now.score - was.score;
    if (slot < 0) {
        out.push_back(points == 1 ? CueString(CueText::PlacedOne) : Cue(CueText::Placed, {N(points)}));
        return;
    }
    const PieceShape& shape = was.tray[static_cast<std::size_t>(slot)].shape;
    FullLines lines;
    const bool found = FindPlacement(was.board, now.board.occupied, shape, was.held, lines);
    const int squares = shape.squares;
    if (!found || lines.Count() == 0) {
        out.push_back(points == 1 ? CueString(CueText::PlacedOne) : Cue(CueText::Placed, {N(points)}));
        return;
    }
    out.push_back(squares == 1 ? CueString(CueText::PlacedOne) : Cue(CueText::Placed, {N(squares)}));
    out.push_back(Cue(CueText::Cleared, {DescribeLines(lines), N(points - squares), N(now.streak)}));
}

std::vector<std::string> Announcer::Update(const ReaderView& now) {
    std::vector<std::string> out;
    const ReaderView was = last_ ? *last_ : ReaderView{};
    last_ = now;

    if (sayFocus && !now.focus.empty() && now.focus != was.focus) out.push_back(Cue(CueText::Focus, {now.focus}));
    if (!now.playing) return out;
    const bool fresh = !was.playing;

    // A placement shows as points scored with the board changed.
    if (!fresh && now.score > was.score && now.board.occupied != was.board.occupied) Placement(was, now, out);

    {
        // A piece placed only stops waiting; new pieces are a tray dealt (again). A colour
        // given to a piece already told of is not news: the words do not name it.
        bool dealt = fresh;
        for (std::size_t i = 0; i < now.tray.size(); ++i)
            if (now.tray[i].waiting && (!was.tray[i].waiting || now.tray[i].shape != was.tray[i].shape))
                dealt = true;
        if (dealt && Waiting(now) > 0) out.push_back(Cue(CueText::NewPieces, {DescribeTray(now)}));
    }

    if (now.held) {
        const auto& piece = now.tray[static_cast<std::size_t>(now.held->slot)];
        const bool lifted = !was.held || was.held->slot != now.held->slot;
        const bool moved = lifted || was.held->row != now.held->row || was.held->column != now.held->column;
        if (lifted) out.push_back(Cue(CueText::Lifted, {N(now.held->slot + 1), DescribePiece(piece.shape)}));
        if (moved)
            out.push_back(Cue(CueText::At, {N(kSide - now.held->row), N(now.held->column + 1),
                                            DescribeFit(now.board, piece.shape, piece.colour, now.held->row, now.held->column)}));
    } else if (was.held && !fresh) {
        const auto& piece = was.tray[static_cast<std::size_t>(was.held->slot)];
        const bool stillWaiting = now.tray[static_cast<std::size_t>(was.held->slot)].waiting &&
                                  now.tray[static_cast<std::size_t>(was.held->slot)].shape == piece.shape;
        // Let go and still waiting: the board refused it; otherwise it was put back.
        if (stillWaiting && now.score == was.score)
            out.push_back(now.letGos != was.letGos ? CueString(CueText::Refused) : CueString(CueText::PutBack));
    }

    if (now.over && !was.over) out.push_back(Cue(CueText::GameOver, {N(now.score), N(now.best)}));
    return out;
}

}  // namespace zel
