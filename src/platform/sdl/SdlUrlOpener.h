// Opens the store page (or any address) in the user's browser through SDL.
#pragma once

#include "engine/services.h"

namespace zel {
class Log;
}

namespace zel::sdl {

class SdlUrlOpener : public UrlOpener {
public:
    explicit SdlUrlOpener(Log* log) : log_(log) {}
    bool Open(const std::string& url) override;

private:
    Log* log_;
};

}  // namespace zel::sdl
