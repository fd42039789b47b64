// The window's input as the game takes it: made-up SDL events through the translator,
// checked as the pointer, text and focus events the scene would get. No window needed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/SdlEvents.h"

using namespace zel;
using zel::sdl::SdlEventTranslator;
using zel::sdl::WindowSize;

namespace {

// A motion reports the left button held unless `button` is 0.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    // SDL_Event is a union. Zeroing it first makes the fields a helper does not set read as 0
    // rather than as leftover bytes.
    SDL_Event e{};
    e.type = type;
    // Motions and clicks use different union members, so the fields must go into the one that
    // matches the type. In both, `which` tells a real mouse, 0 here, from one that SDL makes out
    // of touches.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
        // A motion carries a mask of the buttons held, not a single button number, so the left
        // button is turned into its bit and anything else gives an empty mask.
        e.motion.state = button == SDL_BUTTON_LEFT ? SDL_BUTTON_LMASK : 0;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not as points. The id ties
// together the events of one finger.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
}
// Window events share one SDL type; what happened is in the inner event code.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
// Copies at most one byte less than the buffer holds. Since the event starts zeroed, the last byte
// stays 0 and the text is terminated even when a long string is cut.
SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}
// Only the key symbol and the repeat flag are filled in; scancode and modifiers stay 0, so the
// expected keys must follow from the symbol.
SDL_Event KeyPress(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event ControllerButton(Uint8 button, Uint32 type = SDL_CONTROLLERBUTTONDOWN) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

// What the scene gets for a sequence, one line per event: "down 100,200", "move ...",
// "up ...", "text é", "backspace", "key Space", "focus on|off", "resized", "exposed", "quit".
std::vector<std::string> Translate(const std::vector<SDL_Event>& events, WindowSize size) {
    // One translator serves the whole sequence because it remembers which press is in progress.
    // Each call of this helper starts with a new one, so no press carries over between checks.
    SdlEventTranslator translator;
    std::vector<std::string> out;
    for (const SDL_Event& e : events) {
        WindowEvent w;
        // False means the event has nothing for the scene. Such events leave no line, so an
        // ignored event shows up in a test as a gap in the expected list.
        if (!translator.Translate(e, size, w)) continue;
        using K = WindowEvent::Kind;
        // There is no default branch, so a compiler that warns about unhandled enum values will
        // point here when a new kind is added.
        switch (w.kind) {
            case K::Pointer: {
                const char* phase = w.phase == PointerPhase::Down   ? "down"
                                    : w.phase == PointerPhase::Move   ? "move"
                                    : w.phase == PointerPhase::Cancel ? "cancel"
                                                                      : "up";
                // The cast drops the fraction rather than rounding, so 99.9 would read as 99. The
                // expected lists use places that come out as whole pixels.
                out.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(w.position.x)) + "," +
                              std::to_string(static_cast<int>(w.position.y)));
                break;
            }
            case K::Text: out.push_back("text " + w.text); break;
            case K::Backspace: out.push_back("backspace"); break;
            case K::Focus: out.push_back(w.focused ? "focus on" : "focus off"); break;
            case K::Resized: out.push_back("resized"); break;
            case K::Exposed: out.push_back("exposed"); break;
            case K::Quit: out.push_back("quit"); break;
            case K::Key: out.push_back(std::string("key ") + KeyName(w.key)); break;
        }
    }
    return out;
}

// The first pair is the window's size in points and the second its drawable size in pixels. Here
// they are equal, so positions pass through unchanged.
const WindowSize kPlain{540, 960, 540, 960};
const WindowSize kHighDensity{540, 960, 1080, 1920};  // two pixels per point

using Lines = std::vector<std::string>;

}  // namespace

TEST(SdlEvents, LeftButtonDragIsOnePointerInDrawablePixels) {
    const std::vector<SDL_Event> drag = {
        Mouse(SDL_MOUSEMOTION, 5, 5),  // hovering with nothing pressed: not a pointer event
        Mouse(SDL_MOUSEBUTTONDOWN, 95, 760),
        Mouse(SDL_MOUSEMOTION, 125, 700),
        Mouse(SDL_MOUSEMOTION, 210, 500),
        Mouse(SDL_MOUSEBUTTONUP, 210, 500),
        Mouse(SDL_MOUSEMOTION, 220, 480),  // after the release
    };
    // Six events give four lines: the hover before the press and the motion after the release
    // leave nothing.
    EXPECT_EQ(Translate(drag, kPlain), (Lines{"down 95,760", "move 125,700", "move 210,500", "up 210,500"}));
    // Mouse positions arrive in window points and are scaled on each axis by drawable over window
    // size, here 1080 / 540 = 2, so 95,760 becomes 190,1520.
    EXPECT_EQ(Translate(drag, kHighDensity), (Lines{"down 190,1520", "move 250,1400", "move 420,1000", "up 420,1000"}));
}

TEST(SdlEvents, OtherButtonsAndTouchMadeMouseEventsAreNotThePointer) {
    // The motion in the middle reports the left button as held, yet it gives nothing either:
    // without a left press seen first, a held button does not start a gesture.
    EXPECT_EQ(Translate({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), Mouse(SDL_MOUSEMOTION, 20, 20),
                         Mouse(SDL_MOUSEBUTTONUP, 20, 20, SDL_BUTTON_RIGHT)},
                        kPlain),
              Lines{});
    // SDL may also report a touch as a mouse: the finger events already carry it.
    EXPECT_EQ(Translate({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                         Mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
                        kPlain),
              Lines{});
    // A release with no press before it (pressed outside the window) is dropped.
    EXPECT_EQ(Translate({Mouse(SDL_MOUSEBUTTONUP, 10, 10)}, kPlain), Lines{});
}

// The finger that goes down first owns the pointer, and its id decides which later events count.
// Finger 8 leaves no trace while 7 is down, not even when it lifts.
TEST(SdlEvents, FirstFingerIsThePointerUntilItLifts) {
    const std::vector<SDL_Event> touches = {
        Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f),
        Finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f),  // a second finger is ignored
        Finger(SDL_FINGERMOTION, 8, 0.8f, 0.4f),
        Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f),
        Finger(SDL_FINGERUP, 8, 0.8f, 0.4f),
        Finger(SDL_FINGERUP, 7, 0.5f, 0.25f),
        Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),  // lifted: the next finger down is the pointer
        Finger(SDL_FINGERUP, 8, 0.1f, 0.1f),
    };
    // Fractions are multiplied by the drawable size alone: 0.25 x 1080 = 270 and 0.5 x 1920 = 960.
    // Going through the window size as the mouse does would scale them twice.
    EXPECT_EQ(Translate(touches, kHighDensity),
              (Lines{"down 270,960", "move 540,480", "up 540,480", "down 108,192", "up 108,192"}));
}

// Whichever device presses first keeps the pointer until its own release. The two checks run the
// same overlap with the roles swapped.
TEST(SdlEvents, MouseAndFingerDoNotPressTwice) {
    // The finger both lands and lifts while the mouse button is down; its lift must not end the
    // mouse's gesture, which finishes at 120,100.
    EXPECT_EQ(Translate({Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
                         Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONUP, 120, 100)},
                        kPlain),
              (Lines{"down 100,100", "up 120,100"}));
    // Here the mouse release comes first and must not end the finger's press, which stays at 0.5 x
    // 540 = 270 and 0.5 x 960 = 480.
    EXPECT_EQ(Translate({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 100, 100),
                         Mouse(SDL_MOUSEBUTTONUP, 120, 100), Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
                        kPlain),
              (Lines{"down 270,480", "up 270,480"}));
}

TEST(SdlEvents, TextFocusAndWindowEvents) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event held = KeyPress(SDLK_SPACE);
    held.key.repeat = 1;  // a key held down repeats: only its first press counts
    // Twelve events give nine lines. The letter A key adds nothing, since typed letters arrive as
    // text events; the repeated space and the window move are dropped as well.
    EXPECT_EQ(Translate({Text("Zoë"), KeyPress(SDLK_BACKSPACE), KeyPress(SDLK_a), KeyPress(SDLK_SPACE), held,
                         KeyPress(SDLK_RIGHT), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                         Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_SIZE_CHANGED),
                         Window(SDL_WINDOWEVENT_EXPOSED), Window(SDL_WINDOWEVENT_MOVED), quit},
                        kPlain),
              (Lines{"text Zoë", "backspace", "key Space", "key Right", "focus off", "focus on", "resized", "exposed", "quit"}));
}

// A release inside the window is "up"; one outside becomes "cancel" at the place it was reported,
// so the scene can tell a drop from a broken drag. A motion with no button held, while a press is
// still open, cancels in the same way. Losing focus ends the press with "focus off" alone: no
// cancel follows, and the old gesture's later motion and release are ignored.
TEST(SdlEvents, AGestureEndedOutsideTheWindowOrByFocusLossIsBrokenOff) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        Lines expected;
    } cases[] = {
        {"let go outside the window",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 700), Mouse(SDL_MOUSEMOTION, 300, 400), Mouse(SDL_MOUSEMOTION, 600, 300),
          Mouse(SDL_MOUSEBUTTONUP, 600, 300), Mouse(SDL_MOUSEBUTTONUP, 100, 100)},
         {"down 100,700", "move 300,400", "move 600,300", "cancel 600,300"}},
        {"let go above the window", {Mouse(SDL_MOUSEBUTTONDOWN, 100, 700), Mouse(SDL_MOUSEBUTTONUP, 100, -5)},
         {"down 100,700", "cancel 100,-5"}},
        {"the release never heard: the pointer comes back with the button up",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 700), Mouse(SDL_MOUSEMOTION, 200, 500), Mouse(SDL_MOUSEMOTION, 220, 480, 0),
          Mouse(SDL_MOUSEMOTION, 230, 470, 0)},
         {"down 100,700", "move 200,500", "cancel 220,480"}},
        {"focus lost mid-drag",
         {Mouse(SDL_MOUSEBUTTONDOWN, 100, 700), Mouse(SDL_MOUSEMOTION, 200, 500), Window(SDL_WINDOWEVENT_FOCUS_LOST),
          Mouse(SDL_MOUSEMOTION, 210, 490), Mouse(SDL_MOUSEBUTTONUP, 210, 490), Window(SDL_WINDOWEVENT_FOCUS_GAINED),
          Mouse(SDL_MOUSEBUTTONDOWN, 50, 50), Mouse(SDL_MOUSEBUTTONUP, 50, 50)},
         {"down 100,700", "move 200,500", "focus off", "focus on", "down 50,50", "up 50,50"}},
        {"let go on the last pixel inside", {Mouse(SDL_MOUSEBUTTONDOWN, 100, 700), Mouse(SDL_MOUSEBUTTONUP, 539, 959)},
         {"down 100,700", "up 539,959"}},
    };
    // The window is 540 x 960, so 539,959 is still inside, while x 600 and y -5 are not. A move to
    // 600,300 is still passed on during the drag; only the release there is turned into a cancel.
    // Once a gesture has ended, a further release or motion gives nothing.
    for (const Case& c : cases) EXPECT_EQ(Translate(c.events, kPlain), c.expected) << c.name;
}

// Hiding, minimising, going to the background and being terminated are each reported as lost
// focus, so the scene needs just one way to react to being put away.
TEST(SdlEvents, AWindowSentToTheBackgroundLosesTheFocus) {
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event terminating{};
    terminating.type = SDL_APP_TERMINATING;
    // Repeats are not filtered: four such events in a row give four "focus off" lines, so whatever
    // receives them must accept the same news more than once.
    EXPECT_EQ(Translate({Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_MINIMIZED), background, terminating},
                        kPlain),
              (Lines{"focus off", "focus off", "focus off", "focus off"}));
}

TEST(SdlEvents, KeyboardAndControllerGiveTheGamesKeys) {
    using Lines = std::vector<std::string>;
    // Fourteen presses give thirteen lines, because Q has no meaning here. The keypad's 2 and
    // Enter give the same keys as the main ones, so the scene cannot tell them apart.
    EXPECT_EQ(Translate({KeyPress(SDLK_1), KeyPress(SDLK_KP_2), KeyPress(SDLK_3), KeyPress(SDLK_TAB), KeyPress(SDLK_LEFT),
                         KeyPress(SDLK_RIGHT), KeyPress(SDLK_UP), KeyPress(SDLK_DOWN), KeyPress(SDLK_RETURN),
                         KeyPress(SDLK_KP_ENTER), KeyPress(SDLK_SPACE), KeyPress(SDLK_ESCAPE), KeyPress(SDLK_p),
                         KeyPress(SDLK_q)},
                        kPlain),
              (Lines{"key 1", "key 2", "key 3", "key Tab", "key Left", "key Right", "key Up", "key Down", "key Return",
                     "key Return", "key Space", "key Escape", "key P"}));
    // A held key repeats only for the arrows.
    EXPECT_EQ(Translate({KeyPress(SDLK_LEFT, true), KeyPress(SDLK_RETURN, true), KeyPress(SDLK_1, true)}, kPlain),
              (Lines{"key Left"}));
    // The pad is mapped onto the keyboard's keys, so the scene needs no controller handling of its
    // own. A confirms as Return, X steps as Tab, Start gives P, and both B and Back give Escape.
    // Eleven events give nine lines: letting go of A and pressing the left stick add nothing.
    EXPECT_EQ(Translate({ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                         ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_UP), ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                         ControllerButton(SDL_CONTROLLER_BUTTON_A), ControllerButton(SDL_CONTROLLER_BUTTON_B),
                         ControllerButton(SDL_CONTROLLER_BUTTON_X), ControllerButton(SDL_CONTROLLER_BUTTON_START),
                         ControllerButton(SDL_CONTROLLER_BUTTON_BACK), ControllerButton(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLERBUTTONUP),
                         ControllerButton(SDL_CONTROLLER_BUTTON_LEFTSTICK)},
                        kPlain),
              (Lines{"key Left", "key Right", "key Up", "key Down", "key Return", "key Escape", "key Tab", "key P",
                     "key Escape"}));
}
