// How wide a label's text is, and which font draws each of its characters: the game's
// DejaVu Sans, Noto Sans CJK for Japanese, Chinese and Korean, or neither (a box). Every
// backend draws with these fonts, so a label fitted here fits on every screen.
#pragma once

#include <string>

#include "protocol/Utf8Codec.h"

namespace zel {

enum class GlyphFont { Game, Cjk, None };

// The font that draws `c`: DejaVu Sans first, then Noto Sans CJK.
GlyphFont FontFor(char32_t c);

// The box drawn for a character no font has.
inline constexpr char32_t kMissingGlyph = 0x25A1;

// `text` with every character that no font draws replaced by one box, so a name in a
// script the game has no font for shows where its letters are, never nothing.
std::string WithMissingGlyphsBoxed(const std::string& text);

// The advance width of one line of plain text (no markup) in ems of the game's font.
float LineEms(const std::u32string& line, bool bold);

}  // namespace zel
