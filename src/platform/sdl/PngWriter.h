// Writes the screenshot mode's pictures: an RGBA image as a PNG file, uncompressed
// ("stored" deflate blocks), so it needs no compression library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zel::sdl {

// `rgba` holds width*height pixels as R, G, B, A bytes, top row first. False on a write error.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace zel::sdl
