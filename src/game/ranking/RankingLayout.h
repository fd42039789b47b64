// The ranking panel's two layouts: after a lost game the score and name entry sit above
// the tables and "Play again" below them; opened to browse, without that row, the panel
// closes up around the tables instead of keeping the row's empty room.
#pragma once

#include <vector>

#include "engine/object.h"

namespace zel {

class RankingLayout : public Behaviour<RankingLayout> {
public:
    GameObject* inputRow = nullptr;   // shown only after a lost game
    GameObject* table = nullptr;      // the tables' area; its own place is the game manager's
    GameObject* tableRoom = nullptr;  // the panel's child that holds `table`, moved here
    // Without the row: where the table's top edge goes, in the panel's coordinates as
    // built, and the room left under it to the panel's edge.
    float browseTableTop = 0;
    float browseMargin = 50;
    // Without the row, the panel's edge stands this much above its top band, so that over
    // home it hides the game's title whole rather than cutting through its letters.
    float browseTopAir = 0;

    void OnEnable() override { Apply(); }
    // The row is shown and hidden by the game flow and the no-space panel, in the frame
    // the panel opens: the layout follows it before that frame is drawn.
    void LateUpdate() override { Apply(); }

private:
    void Apply();
    struct Place {
        GameObject* object;
        Vec3 built;
    };
    std::vector<Place> built_;  // the panel's children where the builder put them
    float builtHeight_ = 0;
    Vec3 builtAt_{};
};

}  // namespace zel
