// Turns SDL's events into the window events the game takes: the left mouse button and the
// first finger are the one pointer, typed text and backspace feed the name field, focus
// and size changes pass through. A button let go outside the window, or whose release
// the window never heard, breaks the gesture off (PointerPhase::Cancel). The keys the game
// is played with come from the keyboard and, mapped onto the same keys, from a game
// controller's d-pad and buttons (SDL's GameController API). Needs no window, so tests
// feed it made-up events.
#pragma once

#include <SDL_events.h>

#include "engine/services.h"

namespace zel::sdl {

// The window's size in screen points and its drawable size in pixels (they differ on a
// high-density display); pointer positions come out in drawable pixels.
struct WindowSize {
    int pointsW = 1, pointsH = 1;
    int pixelsW = 1, pixelsH = 1;
};

class SdlEventTranslator {
public:
    // False for an event the game does not take (other buttons, a second finger, mouse
    // events SDL made up from touches, motion with nothing pressed, ...).
    bool Translate(const SDL_Event& e, const WindowSize& size, WindowEvent& out);

    // The game's key for a keyboard key or a controller button; false for one it does not use.
    static bool KeyOf(SDL_Keycode sym, Key& out);
    static bool ButtonKey(Uint8 button, Key& out);

private:
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace zel::sdl
