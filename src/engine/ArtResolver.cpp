// The art rules every renderer shares: fallback, aspect, colour, corner radius and painted size.
#include "engine/ArtResolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/particles.h"

namespace zel {

namespace {

// Turns one item of the draw list into an ArtQuad ready to paint. Resolve drops items that would
// not show, takes the colour from Tint, looks up the drawing rules with the painter, falls back to
// "flat" when there are none, and then fits the box and picks the painted size. The name helpers
// pack an art key and a colour into one string and take it apart again. The only state that
// changes between calls is the set of art names already reported.
bool IsParticle(const DrawItem& item) {
    if (!item.source) return false;
    const ParticleSystem* ps = item.source->GetComponent<ParticleSystem>();
    return ps && ps->startFrame == item.sprite;
}

}  // namespace

unsigned ArtResolver::Byte(float v) {
    // Clamped before scaling, so the result stays within 0 to 255: 0.5 gives 127.5 and rounds to
    // 128. With 0.f as the first argument of max, a NaN comes out as 0.
    return static_cast<unsigned>(std::lround(std::min(1.f, std::max(0.f, v)) * 255));
}

Color ArtResolver::Tint(const DrawItem& item) {
    Color tint = item.color;
    if (item.sprite && !IsParticle(item)) {
        const Color& c = item.sprite->color;
        tint = Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
    return tint;
}

std::string ArtResolver::ColouredName(const std::string& art, Color colour) {
    // Six hex digits and the terminator need seven bytes; Byte never exceeds 255, so each channel
    // keeps to two digits. Alpha is not part of the name.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", Byte(colour.r), Byte(colour.g), Byte(colour.b));
    return art + "|" + hex;
}

void ArtResolver::SplitColouredName(const std::string& name, std::string& art, Color& colour) {
    const std::size_t bar = name.find('|');
    art = name.substr(0, bar);
    colour = Color{1, 1, 1, 1};
    if (bar == std::string::npos) return;
    // For "block|ff8040" this reads 0xff8040, and the shifts below give 255, 128 and 64.
    const unsigned long v = std::strtoul(name.c_str() + bar + 1, nullptr, 16);
    colour = Color{(v >> 16 & 255) / 255.f, (v >> 8 & 255) / 255.f, (v & 255) / 255.f, 1};
}

bool ArtResolver::Resolve(const DrawItem& item, float designScale, ArtQuad& out) {
    // Either side under 0.05 is enough to refuse, and `out` is then left untouched.
    if (item.size.x < 0.05f || item.size.y < 0.05f) return false;
    out.tint = Tint(item);
    // Nothing of it would show; its picture is not worth painting.
    if (out.tint.a <= 0) return false;
    out.art = item.sprite ? item.sprite->art : "flat";
    out.spec = ArtSpec{};
    if (!painter_.FindSpec(out.art, out.spec)) {
        // insert reports true only for a name not yet in the set, so the message comes once per
        // resolver, not once per frame.
        if (unknown_.insert(out.art).second) {
            const std::string line = "renderer: no drawing for art \"" + out.art + "\"; drawn flat";
            if (log_) log_->Error(line);
            else std::fprintf(stderr, "%s\n", line.c_str());
        }
        out.art = "flat";
        out.spec = ArtSpec{};
        painter_.FindSpec(out.art, out.spec);
    }
    out.item = item;
    // Square, centred in the box: the centre stays, the longer side shrinks.
    if (out.spec.keepAspect) out.item.size.x = out.item.size.y = std::min(item.size.x, item.size.y);
    out.radius = 0;
    out.size = 0;
    if (out.art == "flat") return true;
    if (out.spec.fit == ArtFit::NineSlice) {
        const float half = std::min(out.item.size.x, out.item.size.y) / 2;
        // A negative cornerDesign asks for fully rounded ends. On a 200x60 panel half is 30: a
        // corner of 12 at scale 2 gives 24, one of 20 is held at 30.
        out.radius = out.spec.cornerDesign < 0 ? half : std::min(half, out.spec.cornerDesign * designScale);
        // The caps bind the painted size alone; a radius of 300 stays 300 on screen while its
        // corner is painted at 256.
        out.size = std::min(kMaxCorner, std::max(kMinCorner, static_cast<int>(std::lround(out.radius))));
    } else {
        const float edge = std::max(out.item.size.x, out.item.size.y);
        out.size = std::min(kMaxEdge, std::max(kMinEdge, static_cast<int>(std::lround(edge))));
    }
    return true;
}

}  // namespace zel
