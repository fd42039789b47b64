// The combo number pop-up: pops up, drifts left, then hands over to the score pop-up
// with the streak's points and removes itself.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"

namespace zel {

class NumberCombo : public Behaviour<NumberCombo> {
public:
    void OnEnable() override;

private:
    Routine Play();
};

}  // namespace zel
