// The portrait screen the game is laid out for and scripts give their places in: 1080 x
// 1920 pixels, shown on any real screen scaled to fit and centred. The scene, the finger,
// the renderers and every front end take its size and its fitting from here.
#pragma once

#include <algorithm>

#include "engine/math.h"

namespace zel {

struct VirtualScreen {
    static constexpr int kWidth = 1080, kHeight = 1920;

    // The scale at which the whole virtual screen fits a real one of w x h pixels.
    static float ScaleOn(float w, float h) {
        return std::min(w / static_cast<float>(kWidth), h / static_cast<float>(kHeight));
    }
    // How it sits on a real screen of w x h pixels: scaled to fit and centred. A screen of
    // no size (before a window has one) keeps the scale at 1, so places stay finite.
    static VirtualScreen On(float w, float h) {
        VirtualScreen v;
        const float s = ScaleOn(w, h);
        if (s > 0) v.scale = s;
        v.x0 = (w - kWidth * v.scale) / 2;
        v.y0 = (h - kHeight * v.scale) / 2;
        return v;
    }

    // A place on the virtual screen in real screen pixels, and back.
    Vec2 ToScreen(Vec2 v) const { return {x0 + v.x * scale, y0 + v.y * scale}; }
    Vec2 FromScreen(Vec2 s) const { return {(s.x - x0) / scale, (s.y - y0) / scale}; }

    float scale = 1, x0 = 0, y0 = 0;
};

}  // namespace zel
