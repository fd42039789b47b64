// The ranking screen's trophy: it wobbles when first shown and after every 30 seconds of
// being shown.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"

namespace zel {

class cup : public Behaviour<cup> {
public:
    void Start() override;
    void Update() override;

private:
    Routine Wobble();
    float time = 0;  // seconds counted since the last wobble started
};

}  // namespace zel
