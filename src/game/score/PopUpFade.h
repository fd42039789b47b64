// Pop-ups give way to the next move: while the player holds a piece, the score and combo
// pop-ups still on screen are drawn faint, so the cells under them stay in sight; they
// come back at full strength when the piece is let go. Sits on the pop-ups' layer.
#pragma once

#include "engine/object.h"

namespace zel {

class ShapeStorage;

class PopUpFade : public Behaviour<PopUpFade> {
public:
    ShapeStorage* tray = nullptr;  // whose held piece counts (keys lift one without a press)
    float faintAlpha = 0.3f;

    void LateUpdate() override;
};

}  // namespace zel
