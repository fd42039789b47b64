// The tutorial's pointing hand: the script shows and hides it; while shown it shows the
// move to make, travelling from the tray's piece to the gap, resting there a moment, and
// starting over from the piece.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"

namespace zel {

class Hand : public Behaviour<Hand> {
public:
    Vec2 from{};  // over the tray's piece (local position)
    Vec2 to{};    // over the gap: where it rests when hidden
    float travelSeconds = 1.2f;
    float restSeconds = 0.6f;  // at each end
    // The hand moves in steps this far apart: a slow glide looks the same at 20 a second,
    // and the window then redraws 20 times a second, not at every refresh.
    float stepSeconds = 1.f / 20;

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Travel();
};

}  // namespace zel
