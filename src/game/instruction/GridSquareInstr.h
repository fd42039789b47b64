// One cell of the tutorial board: the main board's cell looks and flags, but it consults
// the tutorial board and draws the first tutorial step on its first frame. Like a main
// cell it hides a hover its board would refuse, so a new player never drops on a look
// of a fit that is not one.
#pragma once

#include "game/grid/CellBase.h"

namespace zel {

class GridSquareInstr : public CellBase<GridSquareInstr> {
public:
    GridSquareInstr() {
        rotation_row = {100, 0, 0};
    }

    void Start() override;
    // Shows the second empty look when true, the first when false.
    void SetImage(bool SetFirstImage);

protected:
    bool HoverAccepted() const override;
    void RefreshPreview() const override;
};

}  // namespace zel
