// The game's label markup: `<b>`, `</b>`, `<color=#rrggbb>` (or `#rrggbbaa`, or a colour
// name), `</color>`, and line breaks. Renderers draw the runs; the markup never shows.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

namespace zel {

// One stretch of a label drawn in one colour and weight.
struct TextRun {
    std::string text;
    bool hasColor = false;
    Color color{};
    bool bold = false;
};
using TextLine = std::vector<TextRun>;

// Splits a label into lines of runs. Known tags set colour and weight; any other tag
// (<size=..>, <i>, ...) is dropped so it never shows as text.
std::vector<TextLine> ParseRichText(const std::string& text, bool bold);

}  // namespace zel
