// Pointer and key input: the primary pointer's events as the event system hands them to
// the object under the pointer, the pointer's state for the frame, and the keys the game
// can be played with (a keyboard, or a game controller mapped onto the same keys).
#pragma once

#include <string>

#include "engine/math.h"

namespace zel {

class GameObject;

// What the primary pointer is: a finger covers what it holds, a mouse cursor does not.
enum class PointerKind { Finger, Mouse };

struct PointerEventData {
    Vec2 position;       // screen pixels, origin top-left, y down
    Vec2 pressPosition;  // where the press started
    Vec2 delta;
    bool dragging = false;
    // The gesture was broken off rather than let go: the app lost the focus, or the
    // button came up where the window could not see it. No tap follows.
    bool cancelled = false;
    PointerKind kind = PointerKind::Finger;  // of the press that began the gesture
};

struct InputState {
    Vec2 pointerPosition;             // last known primary pointer position, screen pixels
    bool pointerDownThisFrame = false;  // the primary pointer went down in this frame
    bool pointerHeld = false;
    bool keyDownThisFrame = false;  // a key went down (typed text or an editing key) in this frame
};

enum class PointerPhase { Down, Move, Up, Cancel };

// The keys the game reacts to. Their names are SDL's key names, which scripts use too.
enum class Key { Num1, Num2, Num3, Tab, Left, Right, Up, Down, Return, Space, Escape, P, R, B };

// The key called `name` ("1", "Tab", "Left", "Return", ...); false for a key the game
// does not use.
bool KeyFromName(const std::string& name, Key& out);
const char* KeyName(Key key);

}  // namespace zel
