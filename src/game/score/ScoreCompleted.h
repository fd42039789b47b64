// The score pop-up ("+points"): praises a clear of 2 to 6 lines with a word below it,
// then grows, holds, shrinks away and removes itself.
#pragma once

#include "game/score/PopUp.h"

namespace zel {

class ScoreCompleted : public PopUp<ScoreCompleted> {
    friend class PopUp<ScoreCompleted>;
    Routine Play();
};

}  // namespace zel
