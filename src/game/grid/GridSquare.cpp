// The main cell consults the main board.
#include "game/grid/GridSquare.h"

#include "game/grid/Grid.h"

namespace zel {

bool GridSquare::HoverAccepted() const { return Grid::Ins->CheckIsActivateHover(); }
void GridSquare::RefreshPreview() const { Grid::Ins->CheckIfAnyLineCanCompleted(); }

}  // namespace zel
