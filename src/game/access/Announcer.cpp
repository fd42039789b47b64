// The cues' sentences: the text table, the words for pieces, cells and rows, and what one
// view of the game adds to the one before.
#include "game/access/Announcer.h"

#include <initializer_list>

namespace zel {

namespace {

constexpr int kSide = 8;

// Every text of the cues is looked up in this context, so a word such as "line" or
// "empty" is translated for being said about the board.
constexpr const char* kContext = "spoken cue";

// The sentences' texts, by CueText.
// TRANSLATORS: spoken to a player who cannot see the screen; {1}, {2}, {3} are filled in
// (numbers, piece and cell words, other cue texts) and may be put in any order.
constexpr const char* kTexts[] = {
    NC_("spoken cue", "Lifted piece {1}: {2}."),
    NC_("spoken cue", "Row {1}, column {2}: {3}."),
    NC_("spoken cue", "fits"),
    NC_("spoken cue", "fits, clears {1}"),
    NC_("spoken cue", "does not fit"),
    NC_("spoken cue", "Does not fit there: back in the tray."),
    NC_("spoken cue", "Back in the tray."),
    NC_("spoken cue", "New pieces: {1}."),
    NC_("spoken cue", "Game over. Score {1}, best {2}."),
    NC_("spoken cue", "{1}, button."),
    NC_("spoken cue", "row {1}"),
    NC_("spoken cue", "rows {1}"),
    NC_("spoken cue", "column {1}"),
    NC_("spoken cue", "columns {1}"),
    // TRANSLATORS: before the last item of a list: "1, 2 and 3", "rows 7 and 8".
    NC_("spoken cue", " and "),
    // TRANSLATORS: between the items of a list but the last two: "1, 2 and 3".
    NC_("spoken cue", ", "),
    // TRANSLATORS: between the pieces of the tray: "single, 1 high, 1 wide; line, 1 high, 3 wide".
    NC_("spoken cue", "; "),
    // TRANSLATORS: a run of board columns: "4 to 7 empty".
    NC_("spoken cue", "{1} to {2}"),
    // TRANSLATORS: board columns, then what is on them: "4 to 7 empty", "5 red dot".
    NC_("spoken cue", "{1} {2}"),
    NC_("spoken cue", "empty"),
    NC_("spoken cue", "filled"),
    // TRANSLATORS: a piece: its kind, then the height and width of its rectangle in squares.
    NC_("spoken cue", "{1}, {2} high, {3} wide"),
    NC_("spoken cue", "Row {1}: {2}."),
    NC_("spoken cue", "The board is empty."),
    NC_("spoken cue", "Piece {1}: {2}"),
    NC_("spoken cue", "Piece {1}: placed"),
    NC_("spoken cue", "{1}, lifted"),
    NC_("spoken cue", "Score {1}, best {2}"),
};
static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<std::size_t>(CueText::Count), "a text for every cue");

// The palette's colours, each with the pattern it carries when colour patterns are on.
// TRANSLATORS: a board cell: its colour, then the pattern drawn on it with colour patterns on.
constexpr const char* kCellNames[] = {NC_("spoken cue", "red dot"),         NC_("spoken cue", "green triangle"),
                                      NC_("spoken cue", "blue upright bars"), NC_("spoken cue", "yellow plus"),
                                      NC_("spoken cue", "purple frame"),      NC_("spoken cue", "orange cross"),
                                      NC_("spoken cue", "pink ring"),         NC_("spoken cue", "jade flat bars")};

std::string T(const Language& language, const char* text) { return language.TrContext(kContext, text); }
std::string T(const Language& language, CueText id) { return T(language, CueString(id)); }

std::string N(int n) { return std::to_string(n); }

int Waiting(const ReaderView& v) {
    int n = 0;
    for (const auto& p : v.tray) n += p.waiting;
    return n;
}

// "1, 2 and 3".
std::string JoinAnd(const std::vector<std::string>& items, const Language& language) {
    const std::string comma = T(language, CueText::ListComma), and_ = T(language, CueText::And);
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) s += i + 1 == items.size() ? and_ : comma;
        s += items[i];
    }
    return s;
}

// Lines in the players' numbering: rows from 1 at the top, columns from 1 at the left.
std::string DescribeLines(const FullLines& lines, const Language& language) {
    std::vector<std::string> rows, columns, parts;
    for (int r = kSide - 1; r >= 0; --r)
        if ((lines.rows >> r) & 1) rows.push_back(std::to_string(kSide - r));
    for (int c = 0; c < kSide; ++c)
        if ((lines.columns >> c) & 1) columns.push_back(std::to_string(c + 1));
    if (rows.size() == 1) parts.push_back(Cue(CueText::Row, {rows[0]}, language));
    else if (!rows.empty()) parts.push_back(Cue(CueText::Rows, {JoinAnd(rows, language)}, language));
    if (columns.size() == 1) parts.push_back(Cue(CueText::Column, {columns[0]}, language));
    else if (!columns.empty()) parts.push_back(Cue(CueText::Columns, {JoinAnd(columns, language)}, language));
    return JoinAnd(parts, language);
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

// The kinds are cue texts too; T translates them.
const char* PieceKind(const PieceShape& s) {
    if (s.squares == 1) return NC_("spoken cue", "single");
    if (s.squares == s.rows * s.columns)
        return s.rows == 1 || s.columns == 1 ? NC_("spoken cue", "line")
               : s.rows == s.columns         ? NC_("spoken cue", "square")
                                             : NC_("spoken cue", "block");
    // An edge row and an edge column, nothing else: an L (a corner when it is as wide as high).
    if (s.squares == s.rows + s.columns - 1 && (FullRow(s, 0) || FullRow(s, s.rows - 1)) &&
        (FullColumn(s, 0) || FullColumn(s, s.columns - 1)))
        // TRANSLATORS: the L-shaped piece, named by the letter it looks like.
        return s.rows == s.columns ? NC_("spoken cue", "corner") : NC_("spoken cue", "L");
    if (s.squares == 4 && s.rows * s.columns == 6) {
        // Three in a line with the fourth at the middle: a T; else a step, S or Z by its slant.
        // TRANSLATORS: the pieces named by the letters T, S and Z they look like.
        if (s.rows == 2 ? (FullRow(s, 0) || FullRow(s, 1)) : (FullColumn(s, 0) || FullColumn(s, 1)))
            return NC_("spoken cue", "T");
        const bool rising = s.rows == 2 ? s.Has(0, 2) : s.Has(2, 1);
        return rising ? NC_("spoken cue", "S") : NC_("spoken cue", "Z");
    }
    return NC_("spoken cue", "piece");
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

std::string DescribeTray(const ReaderView& v, const Language& language) {
    std::vector<std::string> pieces;
    for (const auto& p : v.tray)
        if (p.waiting) pieces.push_back(DescribePiece(p.shape, language));
    const std::string between = T(language, CueText::TrayComma);
    std::string s;
    for (std::size_t i = 0; i < pieces.size(); ++i) s += (i ? between : "") + pieces[i];
    return s;
}


// {1}, {2}, ... are replaced by `args`: a translation may put them in any order.
std::string Fill(const std::string& text, std::initializer_list<std::string> args) {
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

}  // namespace

const char* CueString(CueText id) { return kTexts[static_cast<int>(id)]; }

std::string Cue(CueText id, std::initializer_list<std::string> args, const Language& language) {
    return Fill(T(language, id), args);
}

std::string DescribePiece(const PieceShape& shape, const Language& language) {
    return Cue(CueText::PieceSize, {T(language, PieceKind(shape)), N(shape.rows), N(shape.columns)}, language);
}

std::string DescribeCell(int colour, const Language& language) {
    return T(language, colour >= 0 && colour < 8 ? kCellNames[colour] : colour < 0 ? CueString(CueText::Empty)
                                                                                   : CueString(CueText::Filled));
}

std::string DescribeRow(const BoardState& board, int rowFromTop, const Language& language) {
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
        std::string columns = N(c + 1);
        if (end == c + 1) columns = JoinAnd({N(c + 1), N(end + 1)}, language);
        else if (end > c) columns = Cue(CueText::Span, {N(c + 1), N(end + 1)}, language);
        runs.push_back(Cue(CueText::Run, {columns, DescribeCell(taken ? colour : -1, language)}, language));
        c = end + 1;
    }
    const std::string between = T(language, CueText::ListComma);
    std::string all;
    for (std::size_t i = 0; i < runs.size(); ++i) all += (i ? between : "") + runs[i];
    return Cue(CueText::RowReading, {N(rowFromTop), all}, language);
}

std::vector<std::string> DescribeBoard(const BoardState& board, const Language& language) {
    std::vector<std::string> rows;
    for (int r = 1; r <= kSide; ++r) {
        const CellMask line = CellMask{0xff} << (kSide * (kSide - r));
        if (board.occupied & line) rows.push_back(DescribeRow(board, r, language));
    }
    if (rows.empty()) rows.push_back(T(language, CueText::BoardEmpty));
    return rows;
}

std::string DescribeFit(const BoardState& board, const PieceShape& shape, int colour, int row, int column,
                        const Language& language) {
    CellMask cells = 0;
    if (!shape.Cover(row, column, cells) || (cells & board.occupied)) return T(language, CueText::NoFit);
    BoardState after = board;
    after.Fill(cells, colour < 0 ? 0 : colour);
    const FullLines full = after.Full();
    if (full.Count() == 0) return T(language, CueText::Fits);
    return Cue(CueText::FitsClears, {DescribeLines(full, language)}, language);
}

void Announcer::Placement(const ReaderView& was, const ReaderView& now, const Language& language,
                          std::vector<std::string>& out) {
    const auto placed = [&](int points) {
        return Fill(language.TrPlural("Placed, {1} point.", "Placed, {1} points.", static_cast<unsigned long>(points)),
                    {N(points)});
    };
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
        out.push_back(placed(points));
        return;
    }
    const PieceShape& shape = was.tray[static_cast<std::size_t>(slot)].shape;
    FullLines lines;
    const bool found = FindPlacement(was.board, now.board.occupied, shape, was.held, lines);
    const int squares = shape.squares;
    if (!found || lines.Count() == 0) {
        out.push_back(placed(points));
        return;
    }
    out.push_back(placed(squares));
    const int cleared = points - squares;
    // TRANSLATORS: {1} the rows and columns cleared, {2} the points they gave, {3} the
    // clearing placements in a row.
    out.push_back(Fill(language.TrPlural("Cleared {1}: {2} point, streak {3}.", "Cleared {1}: {2} points, streak {3}.",
                                         static_cast<unsigned long>(cleared)),
                       {DescribeLines(lines, language), N(cleared), N(now.streak)}));
}

std::vector<std::string> Announcer::Update(const ReaderView& now, const Language& language) {
    std::vector<std::string> out;
    const ReaderView was = last_ ? *last_ : ReaderView{};
    last_ = now;

    if (sayFocus && !now.focus.empty() && now.focus != was.focus)
        out.push_back(Cue(CueText::Focus, {now.focus}, language));
    if (!now.playing) return out;
    const bool fresh = !was.playing;

    // A placement shows as points scored with the board changed.
    if (!fresh && now.score > was.score && now.board.occupied != was.board.occupied) Placement(was, now, language, out);

    {
        // A piece placed only stops waiting; new pieces are a tray dealt (again). A colour
        // given to a piece already told of is not news: the words do not name it.
        bool dealt = fresh;
        for (std::size_t i = 0; i < now.tray.size(); ++i)
            if (now.tray[i].waiting && (!was.tray[i].waiting || now.tray[i].shape != was.tray[i].shape))
                dealt = true;
        if (dealt && Waiting(now) > 0) out.push_back(Cue(CueText::NewPieces, {DescribeTray(now, language)}, language));
    }

    if (now.held) {
        const auto& piece = now.tray[static_cast<std::size_t>(now.held->slot)];
        const bool lifted = !was.held || was.held->slot != now.held->slot;
        const bool moved = lifted || was.held->row != now.held->row || was.held->column != now.held->column;
        if (lifted)
            out.push_back(Cue(CueText::Lifted, {N(now.held->slot + 1), DescribePiece(piece.shape, language)}, language));
        if (moved)
            out.push_back(Cue(CueText::At,
                              {N(kSide - now.held->row), N(now.held->column + 1),
                               DescribeFit(now.board, piece.shape, piece.colour, now.held->row, now.held->column, language)},
                              language));
    } else if (was.held && !fresh) {
        const auto& piece = was.tray[static_cast<std::size_t>(was.held->slot)];
        const bool stillWaiting = now.tray[static_cast<std::size_t>(was.held->slot)].waiting &&
                                  now.tray[static_cast<std::size_t>(was.held->slot)].shape == piece.shape;
        // Let go and still waiting: the board refused it; otherwise it was put back.
        if (stillWaiting && now.score == was.score)
            out.push_back(T(language, now.letGos != was.letGos ? CueText::Refused : CueText::PutBack));
    }

    if (now.over && !was.over) out.push_back(Cue(CueText::GameOver, {N(now.score), N(now.best)}, language));
    return out;
}

}  // namespace zel
