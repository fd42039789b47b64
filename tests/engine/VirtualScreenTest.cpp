// The scripts' 1080 x 1920 screen on real screens of other shapes: scaled to fit whole,
// centred, and a place maps there and back unchanged.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/VirtualScreen.h"

using namespace zel;

namespace {

struct Case {
    float w, h;
    float scale, x0, y0;
};

class VirtualScreenOn : public testing::TestWithParam<Case> {};

TEST_P(VirtualScreenOn, FitsWholeAndCentred) {
    const Case& c = GetParam();
    const VirtualScreen v = VirtualScreen::On(c.w, c.h);
    EXPECT_FLOAT_EQ(v.scale, c.scale);
    EXPECT_FLOAT_EQ(v.x0, c.x0);
    EXPECT_FLOAT_EQ(v.y0, c.y0);
    // The virtual screen's corners land on the real screen (or on its edge).
    const Vec2 far = v.ToScreen({VirtualScreen::kWidth, VirtualScreen::kHeight});
    if (c.w > 0 && c.h > 0) {
        EXPECT_LE(far.x, c.w + 1e-3f);
        EXPECT_LE(far.y, c.h + 1e-3f);
        EXPECT_GE(v.x0, 0);
        EXPECT_GE(v.y0, 0);
    }
    const Vec2 p{190, 1520};  // a tray slot's place in the scripts
    const Vec2 back = v.FromScreen(v.ToScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, VirtualScreenOn,
                         testing::Values(Case{1080, 1920, 1, 0, 0},          // the scripts' own (headless)
                                         Case{540, 960, 0.5f, 0, 0},         // the window's default size
                                         Case{1920, 1080, 0.5625f, 656.25f, 0},  // landscape: bars left and right
                                         Case{1080, 2400, 1, 0, 240},        // a tall phone: bars above and below
                                         Case{0, 0, 1, -540, -960}));        // no size yet: finite places

}  // namespace
