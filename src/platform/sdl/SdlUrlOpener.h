// Opens the store page (or any address) in the user's browser: on Linux through the
// desktop's xdg-open, whose answer is waited for a moment so that "no browser" is told to
// the player; elsewhere through SDL.
#pragma once

#include <vector>

#include "engine/services.h"

namespace zel {
class Log;
}

namespace zel::sdl {

class SdlUrlOpener : public UrlOpener {
public:
    explicit SdlUrlOpener(Log* log) : log_(log) {}
    ~SdlUrlOpener() override;
    bool Open(const std::string& url) override;

private:
    Log* log_;
    std::vector<int> running_;  // openers still handing an address on, reaped later
    void Reap();
};

}  // namespace zel::sdl
