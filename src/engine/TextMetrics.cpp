// Label widths from the fonts' own advance tables (FontWidths.inc, made by
// tools/font_widths.py), and the font chain each character is drawn with.
#include "engine/TextMetrics.h"

#include <algorithm>
#include <iterator>

namespace zel {
namespace {

#include "engine/FontWidths.inc"

template <std::size_t N>
bool InRanges(const char32_t (&ranges)[N][2], char32_t c) {
    const auto* end = ranges + N;
    const auto* it = std::upper_bound(ranges, end, c, [](char32_t v, const char32_t(&r)[2]) { return v < r[0]; });
    return it != ranges && c <= (*(it - 1))[1];
}

}  // namespace

GlyphFont FontFor(char32_t c) {
    if (InRanges(kGameFontRanges, c)) return GlyphFont::Game;
    if (InRanges(kCjkFontRanges, c)) return GlyphFont::Cjk;
    return GlyphFont::None;
}

std::string WithMissingGlyphsBoxed(const std::string& text) {
    bool plain = true;
    for (unsigned char ch : text) plain = plain && ch < 0x80;
    if (plain) return text;
    std::u32string chars = DecodeUtf8(text);
    bool changed = false;
    for (char32_t& c : chars) {
        if (c >= 0x20 && FontFor(c) == GlyphFont::None) c = kMissingGlyph, changed = true;
    }
    return changed ? EncodeUtf8(chars) : text;
}

float LineEms(const std::u32string& line, bool bold) {
    unsigned units = 0;  // 128ths of an em
    for (char32_t c : line) {
        // Ideographs, kana and hangul are an em wide or less; so is the box, and any other
        // character is taken at the widest a letter gets.
        unsigned w = 128;
        for (const WidthBlock& b : kWidthBlocks) {
            if (c >= b.first && c <= b.last) {
                if (FontFor(c) == GlyphFont::Game) w = (bold ? b.bold : b.regular)[c - b.first];
                break;
            }
        }
        units += w;
    }
    return units / 128.0f;
}

}  // namespace zel
