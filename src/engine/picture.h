// Pictures painted by code: what a renderer asks a painter for an art key (a Sprite's
// `art`), and how it stretches the picture onto a rectangle. The game supplies the painter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

enum class ArtFit {
    Stretch,    // the whole picture scaled to the rectangle
    NineSlice,  // corners kept round: `corner` pixels of the picture map to a radius on screen
};

struct ArtImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // straight alpha, row-major, top row first; bytes R, G, B, A in memory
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

// Pictures are grey or white so the sprite's tint multiplies them. Both calls may run on
// several threads at once (a renderer paints a new screen's pictures in parallel).
class PicturePainter {
public:
    virtual ~PicturePainter() = default;
    // False for an art key the painter does not know.
    virtual bool FindSpec(const std::string& art, ArtSpec& out) const = 0;
    // Paints `art` (or "<art>#overlay") with an edge of `pixels` (Stretch) or a corner of
    // `pixels` (NineSlice). Unknown keys give an invalid image.
    virtual ArtImage Paint(const std::string& art, int pixels) const = 0;
    // True when Paint would hand out a picture it keeps rather than paint one, so asking
    // for it on a thread of its own costs more than it saves.
    virtual bool Kept(const std::string& /*art*/, int /*pixels*/) const { return false; }
};

}  // namespace zel
