// SDL_OpenURL hands the address to the desktop's handler; a failure is logged, not fatal.
#include "platform/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/log.h"

namespace zel::sdl {

bool SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    if (log_) log_->Error("cannot open " + url + ": " + SDL_GetError());
    return false;
}

}  // namespace zel::sdl
