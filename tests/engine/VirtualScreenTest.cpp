// The scripts' 1080 x 1920 screen on real screens of other shapes: scaled to fit whole,
// centred, and a place maps there and back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "engine/VirtualScreen.h"

using namespace zel;

TEST(VirtualScreen, FitsRealScreensWholeAndCentred) {
    const struct {
        const char* what;
        float w, h;
        float scale, x0, y0;
    } cases[] = {
        {"the scripts' own (headless)", 1080, 1920, 1, 0, 0},
        {"the window's default size", 540, 960, 0.5f, 0, 0},
        {"landscape: bars left and right", 1920, 1080, 0.5625f, 656.25f, 0},
        {"a tall phone: bars above and below", 1080, 2400, 1, 0, 240},
        {"no size yet: finite places", 0, 0, 1, -540, -960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VirtualScreen v = VirtualScreen::On(c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_FLOAT_EQ(v.x0, c.x0);
        EXPECT_FLOAT_EQ(v.y0, c.y0);
        const Vec2 p{190, 1520};  // a tray slot's place in the scripts
        const Vec2 back = v.FromScreen(v.ToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}
