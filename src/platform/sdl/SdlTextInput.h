// Typing into the name field: SDL's text input (and the on-screen keyboard where the
// platform has one) is on only while a field has the focus.
#pragma once

#include "engine/services.h"

namespace zel::sdl {

class SdlTextInput : public TextInputDevice {
public:
    void Begin() override;
    void End() override;
};

}  // namespace zel::sdl
