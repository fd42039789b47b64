// The game's pictures, painted by code: rounded shaded blocks, board slots, panels,
// buttons, the heart, the pointing hand, the trophy and the switch icons.
//
// Pictures are grey or white so the sprite's tint multiplies them; a picture may have an
// untinted overlay (the white shine on a block). Sizes are in pixels of the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zel::sdl {

// How the renderer stretches a picture onto a rectangle.
enum class ArtFit {
    Stretch,    // the whole picture scaled to the rectangle
    NineSlice,  // corners kept round: `corner` pixels of the picture map to a radius on screen
};

struct ArtImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // RGBA, straight alpha, row-major, top row first
    ArtFit fit = ArtFit::Stretch;
    int corner = 0;  // NineSlice: corner size in picture pixels
    bool valid() const { return width > 0; }
};

// Drawing rules of an art key: how big to paint it for a given window scale, how it fits
// a rectangle and the on-screen corner radius in design units (-1: half the height).
struct ArtSpec {
    ArtFit fit = ArtFit::Stretch;
    float designSize = 120;    // Stretch: painted edge length in design units
    float cornerDesign = 0;    // NineSlice: on-screen corner radius in design units
    bool hasOverlay = false;   // an untinted "<key>#overlay" picture goes on top
    bool keepAspect = false;   // drawn square, centred in its rectangle (pictures, icons)
};

bool FindArtSpec(const std::string& art, ArtSpec& out);

// Paints `art` (or "<art>#overlay") with an edge of `pixels` (Stretch) or a corner of
// `pixels` (NineSlice). Unknown keys give an invalid image.
ArtImage PaintArt(const std::string& art, int pixels);

}  // namespace zel::sdl
