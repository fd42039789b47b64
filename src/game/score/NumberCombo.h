// The combo number pop-up: pops up, drifts left, then hands over to the score pop-up
// with the streak's points and removes itself.
#pragma once

#include "game/score/PopUp.h"

namespace zel {

class NumberCombo : public PopUp<NumberCombo> {
public:
    // The largest it grows to on screen; the score keeper keeps it inside the screen at that size.
    static constexpr float kPeakScale = 1.5f;

private:
    friend class PopUp<NumberCombo>;
    Routine Play();
};

}  // namespace zel
