// The browser's text entry for the name field: a real <input> element laid over the
// bottom of the page while the field is being edited, so a phone shows its keyboard and
// its input methods (accents, composed scripts) work. What is typed goes to the game as
// text and backspaces; the element itself stays empty. A field opened by a touch is
// focused as that finger lifts, inside the touch's own event, so a phone shows its keyboard.
#pragma once

#include "engine/services.h"

namespace zel::web {

class WebTextInput final : public TextInputDevice {
public:
    WebTextInput();
    void Begin() override;
    void End() override;
};

}  // namespace zel::web
