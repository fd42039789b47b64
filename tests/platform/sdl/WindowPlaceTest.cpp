// The window's first place on screens of common sizes, a remembered place that is no
// longer on the screen, the minimum size, and the remembered place's text.
#include <gtest/gtest.h>

#include "platform/sdl/WindowPlace.h"

using zel::sdl::ScreenRect;
using zel::sdl::WindowPlace;

namespace {

WindowPlace At(int x, int y, int w, int h, bool placed) {
    WindowPlace p;
    p.x = x, p.y = y, p.w = w, p.h = h, p.placed = placed;
    return p;
}

}  // namespace

TEST(WindowPlace, OpensInsideTheUsableAreaNoSmallerThanTheMinimum) {
    struct Case {
        const char* what;
        WindowPlace want;
        ScreenRect usable;
        int x, y, w, h;
    };
    const Case cases[] = {
        // A laptop screen with a 28-point task bar: the portrait window shrinks to fit,
        // keeping its shape, its title bar on the screen.
        {"first opening, 1366x768", At(0, 0, 540, 960, false), {0, 0, 1366, 740}, 484, 32, 398, 708},
        {"first opening, 1920x1080", At(0, 0, 540, 960, false), {0, 0, 1920, 1050}, 690, 61, 540, 960},
        {"a top panel", At(0, 0, 540, 960, false), {0, 27, 1920, 1053}, 690, 89, 540, 960},
        {"left where it was", At(100, 50, 800, 600, true), {0, 0, 1920, 1050}, 100, 50, 800, 600},
        {"left half off the right edge", At(1700, 400, 800, 600, true), {0, 0, 1920, 1050}, 1120, 400, 800, 600},
        {"left above the top", At(10, -96, 540, 960, true), {0, 0, 1920, 1050}, 10, 32, 540, 960},
        {"a remembered size too big for this screen", At(0, 0, 1900, 1000, true), {0, 0, 1366, 740}, 0, 32, 1366, 708},
        {"too small to use", At(200, 200, 150, 230, true), {0, 0, 1920, 1050}, 200, 200, 360, 400},
    };
    for (const Case& c : cases) {
        const WindowPlace got = c.want.FittedInto(c.usable);
        EXPECT_EQ(got.x, c.x) << c.what;
        EXPECT_EQ(got.y, c.y) << c.what;
        EXPECT_EQ(got.w, c.w) << c.what;
        EXPECT_EQ(got.h, c.h) << c.what;
        EXPECT_TRUE(got.placed) << c.what;
    }
}

TEST(WindowPlace, TheRememberedPlaceReadsBackAndOddTextIsIgnored) {
    WindowPlace back;
    ASSERT_TRUE(WindowPlace::FromText(At(-40, 12, 800, 450, true).ToText(), back));
    EXPECT_EQ(back.x, -40);
    EXPECT_EQ(back.y, 12);
    EXPECT_EQ(back.w, 800);
    EXPECT_EQ(back.h, 450);
    for (const char* odd : {"", "1 2 3", "1 2 3 4 5", "0 0 -5 100", "a b c d", "0 0 99999 100"}) {
        WindowPlace p = At(1, 1, 540, 960, false);
        EXPECT_FALSE(WindowPlace::FromText(odd, p)) << odd;
        EXPECT_FALSE(p.placed) << odd;
    }
}
