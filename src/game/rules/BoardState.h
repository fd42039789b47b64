// The 8 x 8 board as the rules see it: which cells are taken and by which colour, and the
// full rows and columns a placement leaves.
#pragma once

#include <array>
#include <cstdint>

#include "game/rules/PieceShape.h"

namespace zel {

// Full lines, found before anything is cleared: a cell where a full row and a full column
// cross belongs to both.
struct FullLines {
    std::uint8_t rows = 0;     // bit r: row r (0 the bottom) is full
    std::uint8_t columns = 0;  // bit c: column c (0 the left) is full
    int Count() const;
    CellMask Cells() const;
};

struct BoardState {
    CellMask occupied = 0;
    std::array<std::int8_t, 64> colour = Free();  // palette index by cell, -1 where free

    bool Taken(int index) const { return (occupied >> index) & 1u; }
    // Every cell in `cells` takes `colourIndex`.
    void Fill(CellMask cells, int colourIndex);
    FullLines Full() const;
    // Frees the cells of the full lines.
    void Clear(const FullLines& lines);

private:
    static std::array<std::int8_t, 64> Free() {
        std::array<std::int8_t, 64> a{};
        a.fill(-1);
        return a;
    }
};

}  // namespace zel
