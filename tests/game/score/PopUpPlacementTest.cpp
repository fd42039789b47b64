// Pop-ups stay inside what the screen shows, whatever its shape and wherever the clear
// happens, and the combo number stands clear of the combo word. Checked on the frames a
// player sees (the draw list), with the shipped font's widths as the text's extent.
#include "../../TestGame.h"
#include "engine/draw.h"

using namespace zel;
using namespace zel::testing;

namespace {

struct Box {
    std::string text;
    float x0, y0, x1, y1;
};

// The pop-up labels drawn this frame, as the screen rectangles their text covers.
std::vector<Box> PopUpTexts(const TestGame& s) {
    DrawList list;
    BuildDrawList(*s.scene, s.scene->screenWidth(), s.scene->screenHeight(), list);
    std::vector<Box> out;
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawItem::Label || !item.source || item.source->parent() != s.refs.popUps) continue;
        const float half = EstimatedTextEms(item.text, item.bold) * item.fontPixels / 2;
        const float halfH = item.fontPixels * 0.6f;
        out.push_back({item.text, item.center.x - half, item.center.y - halfH, item.center.x + half, item.center.y + halfH});
    }
    return out;
}

}  // namespace

TEST(PopUpPlacementTest, ClearsAtTheEdgeColumnsKeepEveryPopUpOnScreenAndTheNumberOffTheWord) {
    struct Screen {
        int w, h;
    } screens[] = {{1080, 1920}, {540, 960}, {1920, 1080}, {1000, 1300}};
    for (const Screen& sc : screens) {
        for (int column : {0, 7}) {
            SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h) + ", column " + std::to_string(column));
            TestGame s(MainGame({MakeShape({"#"})}));
            s.scene->SetScreenSize(sc.w, sc.h);
            s.Frames(1);  // the layout follows the screen's shape at the next frame
            int slot = 0, seen = 0;
            bool sawWordAndNumber = false;
            // Three clears in a row: points, then the combo word with a blank number, then "2".
            for (int clear = 0; clear < 3; ++clear) {
                s.FillColumn(column, {3});
                s.Give(slot, MakeShape({"#"}), 2);
                s.Drag(slot, 3, column);
                slot = (slot + 1) % 3;
                for (int frame = 0; frame < 90; ++frame) {
                    const std::vector<Box> boxes = PopUpTexts(s);
                    for (const Box& b : boxes) {
                        ++seen;
                        EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= sc.w && b.y1 <= sc.h)
                            << "\"" << b.text << "\" at " << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1
                            << " after clear " << clear + 1 << ", frame " << frame;
                    }
                    const Box* word = nullptr;
                    const Box* number = nullptr;
                    for (const Box& b : boxes) {
                        if (b.text == "Combo") word = &b;
                        if (b.text == "2") number = &b;
                    }
                    if (word && number) {
                        sawWordAndNumber = true;
                        EXPECT_GE(number->x0, word->x1) << "the number covers the word, frame " << frame;
                    }
                    s.Frames(1);
                }
            }
            EXPECT_GT(seen, 0);
            EXPECT_TRUE(sawWordAndNumber);
        }
    }
}

// The pop-ups of a clear do not hide the cells the next drag needs: while a piece is held
// they are drawn faint, and whole again once it is let go.
TEST(PopUpPlacementTest, PopUpsFadeWhileTheNextPieceIsHeld) {
    TestGame s(MainGame({MakeShape({"#"})}));
    s.FillRow(3, {5});
    s.Drag(0, 3, 5);
    s.Frames(2);
    auto alphas = [&] {
        std::vector<float> out;
        DrawList list;
        BuildDrawList(*s.scene, s.scene->screenWidth(), s.scene->screenHeight(), list);
        for (const DrawItem& item : list.items)
            if (item.kind == DrawItem::Label && item.source && item.source->parent() == s.refs.popUps)
                out.push_back(item.color.a);
        return out;
    };
    ASSERT_FALSE(alphas().empty()) << "no pop-up after the clear";
    for (float a : alphas()) EXPECT_EQ(a, 1.f);
    s.Hold(1, 6, 0);
    ASSERT_FALSE(alphas().empty());
    for (float a : alphas()) EXPECT_LE(a, 0.3f);
    s.Release();
    s.Frames(1);
    for (float a : alphas()) EXPECT_EQ(a, 1.f);
}
