// The screenshot mode's PNG files, written by SDL_image (deflate-compressed, so a
// 540x960 picture of the game is tens of kilobytes). The library, with its image
// decoders, is loaded for the first screenshot, not at every start of the game.
#include "platform/sdl/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/LoadedLibrary.h"

namespace zel::sdl {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return fail("the picture is empty or smaller than its size");
    // SDL only reads the pixels through the surface; they stay ours.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return fail(SDL_GetError());
    static const auto savePng = [] {
        decltype(&IMG_SavePNG) fn = nullptr;
        LoadedLibrary("libSDL2_image-2.0.so.0").Get(fn, "IMG_SavePNG");
        return fn;
    }();
    if (!savePng) {
        SDL_FreeSurface(surface);
        return fail("cannot load SDL2_image to write PNG files");
    }
    const bool ok = savePng(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok || fail(IMG_GetError());
}

}  // namespace zel::sdl
