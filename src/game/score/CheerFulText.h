// A praise word pop-up (Great, Amazing, ...): grows, holds, shrinks away and removes itself.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"

namespace zel {

class CheerFulText : public Behaviour<CheerFulText> {
public:
    void OnEnable() override;

private:
    Routine Play();
};

}  // namespace zel
