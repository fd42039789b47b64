// The board's index tables and the column lookup used by line clearing.
#include "game/grid/LineIndicator.h"

namespace zel {

LineIndicator::LineIndicator() {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            line_data[r][c] = 8 * r + c;
            line_data_check[r][c] = 8 * (7 - r) + c;
        }
    for (int c = 0; c < 8; ++c) columnIndexes[c] = c;
}

std::pair<int, int> LineIndicator::GetSquarePosition(int square_index) const {
    std::pair<int, int> pos{-1, -1};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (line_data[r][c] == square_index) return {r, c};  // each index is in the table once
    return pos;
}

std::array<int, 8> LineIndicator::GetVerticalLine(int square_index) const {
    std::array<int, 8> line{};
    const int column = GetSquarePosition(square_index).second;
    if (column < 0) {
        line.fill(-1);
        return line;
    }
    for (int r = 0; r < 8; ++r) line[r] = line_data[r][column];
    return line;
}

}  // namespace zel
