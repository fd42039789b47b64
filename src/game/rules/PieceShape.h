// A piece's shape as the rules see it: its rectangle and its squares as bits, and the board
// cells it covers when the top-left of its rectangle lies over a board cell. Plain values:
// a game, a replay checker or a server thread copies them freely.
#pragma once

#include <cstdint>
#include <vector>

#include "game/shape/ShapeData.h"

namespace zel {

// Bit i stands for board cell i (8 * row + column, row 0 at the bottom, column 0 at the left).
using CellMask = std::uint64_t;

struct PieceShape {
    int rows = 0;
    int columns = 0;
    int squares = 0;
    std::uint32_t bits = 0;  // bit 5 * r + c: a square at row r (0 the top) and column c

    static PieceShape From(const ShapeData& data);
    bool Has(int r, int c) const { return (bits >> (5 * r + c)) & 1u; }

    // The cells covered with the rectangle's top-left over board cell (row, column): square
    // (r, c) lies on board row `row - r`, column `column + c`. False when a square would
    // leave the board; the rectangle's gaps may.
    bool Cover(int row, int column, CellMask& out) const;
    // The fit test: some place with the whole rectangle on the board has every square free.
    bool FitsSomewhere(CellMask occupied) const;

    bool operator==(const PieceShape& o) const { return rows == o.rows && columns == o.columns && bits == o.bits; }
    bool operator!=(const PieceShape& o) const { return !(*this == o); }

private:
    // The squares with the rectangle in the board's bottom-left corner; every other place
    // with the rectangle on the board is this mask shifted up and right.
    CellMask corner_ = 0;
};

std::vector<PieceShape> ToPieceShapes(const std::vector<ShapeData>& catalogue);

}  // namespace zel
