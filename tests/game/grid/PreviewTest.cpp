// The completion preview: lines the held piece would complete are marked in its colour.
#include "../../TestGame.h"

using namespace zel;
using namespace zel::testing;

namespace {

struct PreviewTest : ::testing::Test {
};

std::vector<int> MarkedCells(const TestGame& s) {
    std::vector<int> out;
    for (int i = 0; i < 64; ++i)
        if (s.PreviewShown(i)) out.push_back(i);
    return out;
}

std::vector<int> Row(int r) {
    std::vector<int> out;
    for (int c = 0; c < 8; ++c) out.push_back(8 * r + c);
    return out;
}

}  // namespace

TEST_F(PreviewTest, MarksOnlyTheLinesThePieceWouldCompleteAndWipesThemWhenTheHoverBreaks) {
    TestGame s(MainGame({MakeShape({"#"})}));
    s.Give(0, MakeShape({"##"}), 4);
    s.FillRow(3, {6, 7}, 1);
    s.Fill({8 * 6 + 1}, 2);  // an obstacle elsewhere
    s.Hold(0, 3, 6);
    EXPECT_EQ(MarkedCells(s), Row(3));
    for (int i : Row(3)) EXPECT_EQ(s.grid().cell(i).canCompletedImage->sprite, s.art.Palette(4)) << i;

    // One square over the occupied cell (6, 1): the hover is invalid, every overlay goes.
    s.MoveHeld(0, 6, 0);
    EXPECT_TRUE(MarkedCells(s).empty());
    s.Release();
}

TEST_F(PreviewTest, APieceCompletingARowAndAColumnMarksFifteenCells) {
    TestGame s(MainGame({MakeShape({"#"})}));
    s.Give(1, MakeShape({"#"}), 5);
    s.FillRow(2, {4});
    s.FillColumn(4, {2});
    s.Hold(1, 2, 4);
    const auto marked = MarkedCells(s);
    EXPECT_EQ(marked.size(), 15u);
    for (int i : marked) EXPECT_TRUE(i / 8 == 2 || i % 8 == 4) << i;
    s.Release();
}
