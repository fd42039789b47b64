// Shape bits and the cells a shape covers on the 8 x 8 board.
#include "game/rules/PieceShape.h"

namespace zel {

// Turns shape data into bit masks and tests them against the board. From records each filled
// square twice: in `bits`, which Cover walks for one given cell, and in `corner_`, which
// FitsSomewhere slides over the board by shifting. Only From fills `corner_`, so a shape meant for
// the fit test must come from it.
PieceShape PieceShape::From(const ShapeData& data) {
    PieceShape s;
    s.rows = data.rows;
    s.columns = data.columns;
    for (int r = 0; r < data.rows && r < static_cast<int>(data.board.size()); ++r) {
        const auto& row = data.board[static_cast<std::size_t>(r)].column;
        for (int c = 0; c < data.columns && c < static_cast<int>(row.size()); ++c) {
            if (!row[static_cast<std::size_t>(c)]) continue;
            s.bits |= 1u << (5 * r + c);
            ++s.squares;
            // Shape rows count down but board rows count up, so the row flips: in a two-row shape,
            // square (0, 1) becomes bit 8 * 1 + 1 = 9.
            s.corner_ |= CellMask{1} << (8 * (data.rows - 1 - r) + c);
        }
    }
    return s;
}

bool PieceShape::Cover(int row, int column, CellMask& out) const {
    CellMask cells = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!Has(r, c)) continue;
            const int br = row - r, bc = column + c;
            if (br < 0 || br > 7 || bc < 0 || bc > 7) return false;
            cells |= CellMask{1} << (8 * br + bc);
        }
    }
    // Written only on success; a failed call leaves the caller's mask untouched.
    out = cells;
    return true;
}

bool PieceShape::FitsSomewhere(CellMask occupied) const {
    if (rows < 1 || columns < 1 || rows > 8 || columns > 8) return false;
    for (int up = 0; up + rows <= 8; ++up)
        for (int right = 0; right + columns <= 8; ++right)
            if (((corner_ << (8 * up + right)) & occupied) == 0) return true;
    return false;
}

std::vector<PieceShape> ToPieceShapes(const std::vector<ShapeData>& catalogue) {
    std::vector<PieceShape> out;
    out.reserve(catalogue.size());
    for (const ShapeData& d : catalogue) out.push_back(PieceShape::From(d));
    return out;
}

}  // namespace zel
