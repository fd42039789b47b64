// The combo word pop-up: pops up, drifts right while shrinking, and removes itself.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"

namespace zel {

class ComboText : public Behaviour<ComboText> {
public:
    void OnEnable() override;

private:
    Routine Play();
};

}  // namespace zel
