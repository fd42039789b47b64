// One cell of the tutorial board: the main board's cell looks and flags, but it consults
// the tutorial board, keeps its hover while a piece that does not fit stays over it, and
// draws the first tutorial step on its first frame.
#pragma once

#include "game/grid/CellBase.h"

namespace zel {

class GridSquareInstr : public CellBase<GridSquareInstr> {
public:
    GridSquareInstr() {
        rotation_row = {100, 0, 0};
        keepsRefusedHover_ = true;
    }

    void Start() override;
    // Shows the second empty look when true, the first when false.
    void SetImage(bool SetFirstImage);

protected:
    bool HoverAccepted() const override;
    void RefreshPreview() const override;
};

}  // namespace zel
