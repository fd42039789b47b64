// Switches SDL's text input events on and off with the focused field.
#include "platform/sdl/SdlTextInput.h"

#include <SDL.h>

namespace zel::sdl {

void SdlTextInput::Begin() { SDL_StartTextInput(); }
void SdlTextInput::End() { SDL_StopTextInput(); }

}  // namespace zel::sdl
