// A praise word pop-up (Great, Amazing, ...): grows, holds, shrinks away and removes itself.
#pragma once

#include "game/score/PopUp.h"

namespace zel {

class CheerFulText : public PopUp<CheerFulText> {
public:
    // The largest it grows to on screen; the score keeper keeps it inside the screen at that size.
    static constexpr float kPeakScale = 0.7f;

private:
    friend class PopUp<CheerFulText>;
    Routine Play();
};

}  // namespace zel
