// The board's index tables: cells row by row from the bottom, the same rows from the
// top (so a piece, whose rows count from the top, can be laid over the board), and
// one bottom-row cell per column.
#pragma once

#include <array>
#include <utility>

#include "engine/object.h"

namespace zel {

class LineIndicator : public Behaviour<LineIndicator> {
public:
    LineIndicator();

    std::array<std::array<int, 8>, 8> line_data{};        // [r][c] = 8r + c
    std::array<std::array<int, 8>, 8> line_data_check{};  // [r][c] = 8(7 - r) + c
    std::array<int, 8> columnIndexes{};                   // 0 .. 7

    // The column holding `square_index`, bottom to top (c, c + 8, ..., c + 56).
    std::array<int, 8> GetVerticalLine(int square_index) const;

private:
    // (row, column) of `square_index` in line_data; (-1, -1) when absent.
    std::pair<int, int> GetSquarePosition(int square_index) const;
};

}  // namespace zel
