// The score pop-up ("+points"): praises a clear of 2 to 6 lines with a word below it,
// then grows, holds, shrinks away and removes itself.
#pragma once

#include "game/score/PopUp.h"

namespace zel {

class ScoreCompleted : public PopUp<ScoreCompleted> {
public:
    // The largest it grows to on screen; the score keeper keeps it inside the screen at that size.
    static constexpr float kPeakScale = 1.5f;

private:
    friend class PopUp<ScoreCompleted>;
    Routine Play();
};

}  // namespace zel
