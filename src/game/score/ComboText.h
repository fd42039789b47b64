// The combo word pop-up: pops up, drifts right while shrinking, and removes itself.
#pragma once

#include "game/score/PopUp.h"

namespace zel {

class ComboText : public PopUp<ComboText> {
    friend class PopUp<ComboText>;
    Routine Play();
};

}  // namespace zel
