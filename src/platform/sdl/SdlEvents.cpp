// SDL's mouse, touch, keyboard and window events as the game's window events. The pointer
// is one at a time: the left button, or the first finger down until it lifts.
#include "platform/sdl/SdlEvents.h"

#include <algorithm>

namespace zel::sdl {

namespace {

WindowEvent PointerEvent(PointerPhase phase, Vec2 at, PointerKind kind) {
    WindowEvent out;
    out.kind = WindowEvent::Kind::Pointer;
    out.phase = phase;
    out.position = at;
    out.pointerKind = kind;
    return out;
}

WindowEvent Simple(WindowEvent::Kind kind) {
    WindowEvent out;
    out.kind = kind;
    return out;
}

}  // namespace

bool SdlEventTranslator::Translate(const SDL_Event& e, const WindowSize& size, WindowEvent& out) {
    auto fromPoints = [&](int x, int y) {
        return Vec2{x * static_cast<float>(size.pixelsW) / std::max(1, size.pointsW),
                    y * static_cast<float>(size.pixelsH) / std::max(1, size.pointsH)};
    };
    auto fromTouch = [&](float x, float y) { return Vec2{x * size.pixelsW, y * size.pixelsH}; };
    switch (e.type) {
        case SDL_QUIT: out = Simple(WindowEvent::Kind::Quit); return true;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING:
            out = Simple(WindowEvent::Kind::Focus);
            out.focused = false;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: out = Simple(WindowEvent::Kind::Resized); return true;
                case SDL_WINDOWEVENT_EXPOSED: out = Simple(WindowEvent::Kind::Exposed); return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Losing the focus ends a gesture (the scene breaks it off); the
                    // button's later release belongs to no press.
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) mouseDown_ = fingerDown_ = false;
                    out = Simple(WindowEvent::Kind::Focus);
                    out.focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    return true;
                // A hidden or minimised window is an app in the background, which the
                // system may close without a word: the game takes it as a focus loss.
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    out = Simple(WindowEvent::Kind::Focus);
                    out.focused = false;
                    return true;
                default: return false;
            }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) return false;
            mouseDown_ = true;
            out = PointerEvent(PointerPhase::Down, fromPoints(e.button.x, e.button.y), PointerKind::Mouse);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            if (!(e.motion.state & SDL_BUTTON_LMASK)) {
                // The button came up where the window did not hear it: break the gesture off.
                mouseDown_ = false;
                out = PointerEvent(PointerPhase::Cancel, fromPoints(e.motion.x, e.motion.y), PointerKind::Mouse);
                return true;
            }
            out = PointerEvent(PointerPhase::Move, fromPoints(e.motion.x, e.motion.y), PointerKind::Mouse);
            return true;
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
            mouseDown_ = false;
            // Let go outside the window: a release off the board, whatever lies under the
            // window's edge.
            const bool outside = e.button.x < 0 || e.button.y < 0 || e.button.x >= size.pointsW || e.button.y >= size.pointsH;
            out = PointerEvent(outside ? PointerPhase::Cancel : PointerPhase::Up, fromPoints(e.button.x, e.button.y), PointerKind::Mouse);
            return true;
        }
        case SDL_FINGERDOWN:
            if (fingerDown_ || mouseDown_) return false;  // the first finger is the pointer
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            out = PointerEvent(PointerPhase::Down, fromTouch(e.tfinger.x, e.tfinger.y), PointerKind::Finger);
            return true;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
            out = PointerEvent(PointerPhase::Move, fromTouch(e.tfinger.x, e.tfinger.y), PointerKind::Finger);
            return true;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
            fingerDown_ = false;
            out = PointerEvent(PointerPhase::Up, fromTouch(e.tfinger.x, e.tfinger.y), PointerKind::Finger);
            return true;
        case SDL_TEXTINPUT:
            out = Simple(WindowEvent::Kind::Text);
            out.text = e.text.text;
            return true;
        case SDL_KEYDOWN: {
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                out = Simple(WindowEvent::Kind::Backspace);
                return true;
            }
            Key key;
            if (!KeyOf(e.key.keysym.sym, key)) return false;
            // Held down, only the arrows go on stepping (a piece glides over the board).
            const bool arrow = key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
            if (e.key.repeat && !arrow) return false;
            out = Simple(WindowEvent::Kind::Key);
            out.key = key;
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN: {
            Key key;
            if (!ButtonKey(e.cbutton.button, key)) return false;
            out = Simple(WindowEvent::Kind::Key);
            out.key = key;
            return true;
        }
        default: return false;
    }
}

bool SdlEventTranslator::KeyOf(SDL_Keycode sym, Key& out) {
    switch (sym) {
        case SDLK_1: case SDLK_KP_1: out = Key::Num1; return true;
        case SDLK_2: case SDLK_KP_2: out = Key::Num2; return true;
        case SDLK_3: case SDLK_KP_3: out = Key::Num3; return true;
        case SDLK_TAB: out = Key::Tab; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_RETURN: case SDLK_KP_ENTER: out = Key::Return; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_p: out = Key::P; return true;
        case SDLK_r: out = Key::R; return true;
        case SDLK_b: out = Key::B; return true;
        default: return false;
    }
}

// The d-pad moves like the arrows; A is Enter, B and Back are Escape, X takes the next
// piece like Tab, Start is the pause key.
bool SdlEventTranslator::ButtonKey(Uint8 button, Key& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Key::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Key::Right; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = Key::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Key::Down; return true;
        case SDL_CONTROLLER_BUTTON_A: out = Key::Return; return true;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: out = Key::Escape; return true;
        case SDL_CONTROLLER_BUTTON_X: out = Key::Tab; return true;
        case SDL_CONTROLLER_BUTTON_START: out = Key::P; return true;
        default: return false;
    }
}

}  // namespace zel::sdl
