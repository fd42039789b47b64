// The main cell consults the main board.
#include "game/grid/GridSquare.h"

#include "game/grid/Grid.h"

namespace zel {

bool GridSquare::HoverAccepted() const { return Grid::Ins(scene())->CheckIsActivateHover(); }
void GridSquare::RefreshPreview() const { Grid::Ins(scene())->CheckIfAnyLineCanCompleted(); }

}  // namespace zel
