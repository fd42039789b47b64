// The scene templates both game areas build their boards and pieces from: the board
// cell (empty, placed, hover and preview looks over one another, and its burst), the
// piece square (a trigger box around a coloured block), and the palette hand-out.
#pragma once

#include <string>

#include "game/shape/Palette.h"
#include "scene/GameScene.h"

namespace zel {

// Cell templates are this wide (design units) and drawn on the boards at half size.
inline constexpr float kCellTemplateSide = 220;
// The coloured block of a piece square, as wide as a cell on the board.
inline constexpr float kSquareBlockSide = 110;

// A cell template carrying the cell behaviour `Cell` (GridSquare or GridSquareInstr),
// with a trigger box `boxSide` wide in the template's own units.
template <class Cell>
GameObject* MakeCellTemplate(Scene& scene, const GameArt& art, const std::string& name, float boxSide);

// A piece square template for a board whose cells are `cellStep` apart: squares of a
// held piece (at scale 1) then sit exactly one cell apart.
GameObject* MakeSquareTemplate(Scene& scene, const GameArt& art, const std::string& name, float cellStep, float boxSide);

// Gives the eight palette pictures, in palette order.
void SetPalette(PaletteColours& colours, const GameArt& art);

}  // namespace zel
