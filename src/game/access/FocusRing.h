// The keyboard's focus on the controls of the current screen: the first arrow or Enter
// shows a ring on the screen's main control, the arrow keys move it from control to control, Enter (or Space) presses the one it is on. The
// ring finds the controls itself each time, so every screen and panel takes part, and it
// lets go when its control goes away or the pointer is used.
#pragma once

#include <string>

#include "engine/object.h"

namespace zel {

class Camera;

class FocusRing : public Behaviour<FocusRing> {
public:
    GameObject* canvas = nullptr;  // the interface root whose controls it walks
    Camera* uiCamera = nullptr;
    GameObject* ring = nullptr;    // drawn around the focused control; a child of the canvas
    float margin = 14;             // design units between a control's edge and the ring

    bool TakesKeys() const override { return true; }
    bool OnKeyDown(Key key) override;
    void OnPointerPressed() override { focused_ = nullptr; }
    void Update() override;

    // The focused control's name (its operation; a text field's object name), or empty.
    std::string focusedName() const;
    // The focused control's object while it is still one of the screen's controls, or null.
    const GameObject* focusedObject() const;
    // Shows the ring on `control`, one of the screen's controls (the page's reader view
    // moves it where the screen reader's focus went).
    void FocusOn(const GameObject* control);

private:
    GameObject* focused_ = nullptr;  // compared with live controls only, never read alone

    void ShowRing();
};

}  // namespace zel
