// The draw list: what a frame shows, as screen-space primitives in draw order. The
// renderer backends turn it into pixels; tests read it to see what a player would see.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"

namespace zel {

class Scene;

struct DrawItem {
    enum Kind { Quad, Label, Caret } kind = Quad;
    const Sprite* sprite = nullptr;  // Quad: the picture (nullptr: a flat rectangle)
    Color color{};                   // tint, or text colour
    Vec2 center;                     // screen pixels
    Vec2 size;                       // screen pixels, before rotation
    float rotation = 0;              // degrees, counter-clockwise on screen
    std::string text;                // Label
    float fontPixels = 0;            // Label: glyph height in pixels
    TextAlign align = TextAlign::Center;
    bool bold = true;
    const GameObject* source = nullptr;
};

// The two items show the same pixels (the object they came from aside).
bool SameDrawItem(const DrawItem& a, const DrawItem& b);

struct DrawList {
    Color clear{};
    std::vector<DrawItem> items;
};

// The width of a line of `text` in ems of the game's font, markup tags not counted; the
// longest line counts. DejaVu Sans digits are 0.70 em wide in bold and 0.64 in regular;
// other characters are taken at the width of the wide letters, so a word is never
// narrower than the estimate says.
float EstimatedTextEms(const std::string& text, bool bold);

// Walks every active canvas of the scene through its camera, for a screen of w x h pixels.
void BuildDrawList(const Scene& scene, int w, int h, DrawList& out);

}  // namespace zel
