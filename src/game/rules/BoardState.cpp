// Taking cells and finding and clearing full lines.
#include "game/rules/BoardState.h"

namespace zel {

namespace {

// Keeps the board as a 64-bit mask, with row r, column c at bit 8 * r + c, beside a colour for
// each cell; Fill and Clear change both together so that they agree.
constexpr CellMask kRow0 = 0xFFull;
constexpr CellMask kColumn0 = 0x0101010101010101ull;

}  // namespace

int FullLines::Count() const {
    int n = 0;
    // A crossing row and column count as two lines.
    for (int i = 0; i < 8; ++i) n += ((rows >> i) & 1) + ((columns >> i) & 1);
    return n;
}

CellMask FullLines::Cells() const {
    CellMask cells = 0;
    for (int i = 0; i < 8; ++i) {
        if ((rows >> i) & 1) cells |= kRow0 << (8 * i);
        if ((columns >> i) & 1) cells |= kColumn0 << i;
    }
    // Joining with OR takes a crossing cell once: one full row and one full column give 15 cells,
    // not 16.
    return cells;
}

void BoardState::Fill(CellMask cells, int colourIndex) {
    occupied |= cells;
    for (int i = 0; i < 64; ++i)
        if ((cells >> i) & 1u) colour[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(colourIndex);
}

FullLines BoardState::Full() const {
    FullLines f;
    for (int i = 0; i < 8; ++i) {
        if ((occupied & (kRow0 << (8 * i))) == (kRow0 << (8 * i))) f.rows |= static_cast<std::uint8_t>(1u << i);
        if ((occupied & (kColumn0 << i)) == (kColumn0 << i)) f.columns |= static_cast<std::uint8_t>(1u << i);
    }
    return f;
}

void BoardState::Clear(const FullLines& lines) {
    const CellMask cells = lines.Cells();
    occupied &= ~cells;
    for (int i = 0; i < 64; ++i)
        if ((cells >> i) & 1u) colour[static_cast<std::size_t>(i)] = -1;
}

}  // namespace zel
