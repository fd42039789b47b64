// Fitting the window into the usable screen area, and its remembered place as text.
#include "platform/sdl/WindowPlace.h"

#include <algorithm>
#include <cstdio>

namespace zel::sdl {

WindowPlace WindowPlace::FittedInto(const ScreenRect& usable) const {
    WindowPlace out = *this;
    // The floor at the minimum size keeps the clamps below valid (low bound never above high); in
    // a smaller area the window overhangs.
    const int roomW = std::max(kMinW, usable.w), roomH = std::max(kMinH, usable.h - kTitleBar);
    // With 1280x752 usable at 0,0 the room is 1280x720, so 540x960 scales by 0.75 to 405x720,
    // placed at 437,32.
    if (!placed && (w > roomW || h > roomH)) {
        // A first opening keeps the game's portrait shape, as large as the area allows.
        const double s = std::min(static_cast<double>(roomW) / w, static_cast<double>(roomH) / h);
        out.w = static_cast<int>(w * s);
        out.h = static_cast<int>(h * s);
    }
    // Scaling can leave one side under its minimum; raising it here gives up the shape.
    out.w = std::clamp(out.w, kMinW, roomW);
    out.h = std::clamp(out.h, kMinH, roomH);
    const int top = usable.y + kTitleBar;
    if (!placed) {
        out.x = usable.x + (usable.w - out.w) / 2;
        out.y = top + (usable.h - kTitleBar - out.h) / 2;
    } else {
        // When the window is wider than the area, the inner max pins it to the left edge.
        out.x = std::clamp(x, usable.x, std::max(usable.x, usable.x + usable.w - out.w));
        out.y = std::clamp(y, top, std::max(top, usable.y + usable.h - out.h));
    }
    out.placed = true;
    return out;
}

std::string WindowPlace::ToText() const {
    // Four ints of at most 11 characters, separators and terminator need 49 bytes.
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d %d\n", x, y, w, h);
    return text;
}

bool WindowPlace::FromText(const std::string& text, WindowPlace& out) {
    WindowPlace p;
    char tail = 0;
    // The space before %c skips the newline; anything after it makes a fifth match and is refused,
    // leaving `out` untouched.
    if (std::sscanf(text.c_str(), "%d %d %d %d %c", &p.x, &p.y, &p.w, &p.h, &tail) != 4) return false;
    if (p.w < 1 || p.h < 1 || p.w > 20000 || p.h > 20000 || p.x < -20000 || p.y < -20000 || p.x > 20000 || p.y > 20000)
        return false;
    p.placed = true;
    out = p;
    return true;
}

}  // namespace zel::sdl
