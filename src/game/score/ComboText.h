// The combo word pop-up: pops up, drifts right while shrinking, and removes itself.
#pragma once

#include "game/score/PopUp.h"

namespace zel {

class ComboText : public PopUp<ComboText> {
public:
    // The largest it grows to on screen; the score keeper keeps it inside the screen at that size.
    static constexpr float kPeakScale = 1.3f;

private:
    friend class PopUp<ComboText>;
    Routine Play();
};

}  // namespace zel
