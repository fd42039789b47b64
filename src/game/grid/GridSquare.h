// One cell of the main board: the shared cell looks and flags, asking the main board
// about hovers and previews.
#pragma once

#include "game/grid/CellBase.h"

namespace zel {

class GridSquare : public CellBase<GridSquare> {
protected:
    bool HoverAccepted() const override;
    void RefreshPreview() const override;
};

}  // namespace zel
