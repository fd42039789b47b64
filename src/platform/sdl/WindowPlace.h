// Where the game's window opens on the desktop: inside the screen's usable area (below a
// top panel, above a task bar), no smaller than the size at which every control still
// works, and where the player left it last time when that place is still on a screen.
#pragma once

#include <string>

namespace zel::sdl {

// A rectangle in desktop screen points.
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct WindowPlace {
    int x = 0, y = 0, w = 540, h = 960;
    bool placed = false;  // x and y hold a place to keep; otherwise the window is centred

    // Below this the tray and the panels' buttons no longer fit their controls.
    static constexpr int kMinW = 360, kMinH = 400;
    // Room kept above the window for a window manager's title bar.
    static constexpr int kTitleBar = 32;

    // This place fitted into `usable`: a size too big for it shrinks (an unplaced window
    // keeps its shape), a place that would put the title bar off the area moves in.
    WindowPlace FittedInto(const ScreenRect& usable) const;

    // "x y w h" as kept in the player's data folder; false for text that is not one.
    std::string ToText() const;
    static bool FromText(const std::string& text, WindowPlace& out);
};

}  // namespace zel::sdl
