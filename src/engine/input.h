// Pointer input: the primary pointer's events as the event system hands them to the
// object under the pointer, and the pointer's state for the frame.
#pragma once

#include "engine/math.h"

namespace zel {

class GameObject;

struct PointerEventData {
    Vec2 position;       // screen pixels, origin top-left, y down
    Vec2 pressPosition;  // where the press started
    Vec2 delta;
    bool dragging = false;
    // The gesture was broken off rather than let go: the app lost the focus, or the
    // button came up where the window could not see it. No tap follows.
    bool cancelled = false;
};

struct InputState {
    Vec2 pointerPosition;             // last known primary pointer position, screen pixels
    bool pointerDownThisFrame = false;  // the primary pointer went down in this frame
    bool pointerHeld = false;
};

enum class PointerPhase { Down, Move, Up, Cancel };

}  // namespace zel
