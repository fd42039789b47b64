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

std::u32string Utf8ToChars(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        bool ok = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const unsigned char n = static_cast<unsigned char>(text[i + k]);
            ok = (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
        } else {
            out.push_back(c);
            i += len;
        }
    }
    return out;
}

std::string CharsToUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string WithMissingGlyphsBoxed(const std::string& text) {
    bool plain = true;
    for (unsigned char ch : text) plain = plain && ch < 0x80;
    if (plain) return text;
    std::u32string chars = Utf8ToChars(text);
    bool changed = false;
    for (char32_t& c : chars) {
        if (c >= 0x20 && FontFor(c) == GlyphFont::None) c = kMissingGlyph, changed = true;
    }
    return changed ? CharsToUtf8(chars) : text;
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
