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
    std::string text;                // Label: as shown (translated, fitted)
    float fontPixels = 0;            // Label: glyph height in pixels
    Vec2 textSize;                   // Label: the laid-out text's width and height in pixels
    TextAlign align = TextAlign::Center;
    bool bold = true;
    const GameObject* source = nullptr;
};

// The two items show the same pixels (the object they came from aside).
bool SameDrawItem(const DrawItem& a, const DrawItem& b);

struct DrawList {
    Color clear{};
    std::string language;  // the labels' language: Japanese, Korean and Chinese ideographs differ
    std::vector<DrawItem> items;
};

// The width of a line of `text` in ems of the game's fonts (TextMetrics.h), markup tags
// not counted; the longest line counts.
float EstimatedTextEms(const std::string& text, bool bold);

// The height of one line of a label, in ems.
inline constexpr float kLineEms = 1.17f;

// A label's text as it fits a box of `box` pixels: the size it is drawn at (shrunk at most
// to `minimumPixels`), the text (cut short with an ellipsis when even that is too wide) and
// the laid-out size.
struct FittedText {
    std::string text;
    float fontPixels = 0;
    Vec2 size;
};
FittedText FitText(const std::string& text, bool bold, float fontPixels, float minimumPixels, Vec2 box);

// Walks every active canvas of the scene through its camera, for a screen of w x h pixels.
void BuildDrawList(const Scene& scene, int w, int h, DrawList& out);

}  // namespace zel
