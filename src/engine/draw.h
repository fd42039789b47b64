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

struct DrawList {
    Color clear{};
    std::vector<DrawItem> items;
};

// Walks every active canvas of the scene through its camera, for a screen of w x h pixels.
void BuildDrawList(const Scene& scene, int w, int h, DrawList& out);

}  // namespace zel
