// How a quad of the draw list shows as a picture, the same in the window and on the page:
// which art it is (art the painter does not know is drawn flat, and named in the log once),
// its colour, its box kept square for pictures that keep their aspect, the corner radius of
// a rounded panel and the size its picture is painted at, within the caps.
#pragma once

#include <set>
#include <string>

#include "engine/draw.h"
#include "engine/picture.h"

namespace zel {

class Log;

// A quad as a renderer draws it.
struct ArtQuad {
    DrawItem item;           // the box fitted to the picture's aspect
    std::string art;         // the painter's art key; "flat" for a plain rectangle
    ArtSpec spec;            // the art's drawing rules
    Color tint;              // the picture's own colour times the item's
    float radius = 0;        // NineSlice: the on-screen corner radius in pixels
    int size = 0;            // painted edge (Stretch) or corner (NineSlice) in pixels; 0 when flat
};

class ArtResolver {
public:
    // Painted sizes stay within these, whatever the window's size: a picture bigger than the
    // window would cost its memory and painting time for no sharper pixels.
    static constexpr int kMaxEdge = 1024, kMinEdge = 4;
    static constexpr int kMaxCorner = 256, kMinCorner = 2;

    // Art comes from `painter`; unknown art is reported to `log` (or standard error without one).
    ArtResolver(const PicturePainter& painter, Log* log) : painter_(painter), log_(log) {}

    // False when the item shows nothing: a box under a tenth of a pixel, or no alpha left.
    // `designScale` is the window's pixels per design unit (corner radii are in design units).
    bool Resolve(const DrawItem& item, float designScale, ArtQuad& out);

    // The colour an item is drawn in: its sprite's colour times the item's. A particle's
    // item carries its colour already.
    static Color Tint(const DrawItem& item);
    // "block|ff8040": a picture painted in a colour, as renderers name it ("block|ffffff" in white).
    static std::string ColouredName(const std::string& art, Color colour);
    // The art and the colour of a name made by ColouredName (white for a bare art key).
    static void SplitColouredName(const std::string& name, std::string& art, Color& colour);
    // A colour channel as a byte, as the renderers send it.
    static unsigned Byte(float v);

private:
    const PicturePainter& painter_;
    Log* log_;
    std::set<std::string> unknown_;  // art already reported
};

}  // namespace zel
