// A praise word pop-up (Great, Amazing, ...): grows, holds, shrinks away and removes itself.
#pragma once

#include "game/score/PopUp.h"

namespace zel {

class CheerFulText : public PopUp<CheerFulText> {
    friend class PopUp<CheerFulText>;
    Routine Play();
};

}  // namespace zel
