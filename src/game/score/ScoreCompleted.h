// The score pop-up ("+points"): praises a clear of 2 to 6 lines with a word below it,
// then grows, holds, shrinks away and removes itself.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"

namespace zel {

class ScoreCompleted : public Behaviour<ScoreCompleted> {
public:
    void OnEnable() override;

private:
    Routine Play();
};

}  // namespace zel
