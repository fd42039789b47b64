// Writes the screenshot mode's pictures: an RGBA image as a compressed PNG file, through
// SDL_image's encoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zel::sdl {

// `rgba` holds width*height pixels as R, G, B, A bytes, top row first. False on a write
// error, with SDL's reason in `error` when one is given.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace zel::sdl
