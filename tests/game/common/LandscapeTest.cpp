// The landscape layout of a wide window or a phone turned sideways, read from what is
// drawn: board and tray side by side and larger than the portrait column would draw them,
// the home screen's controls on screen and uncovered, drops that land, and the portrait
// layout back when the window is tall again.
#include <gtest/gtest.h>

#include "../../TestGame.h"
#include "engine/draw.h"
#include "game/common/OrientationLayout.h"

using namespace zel;
using namespace zel::testing;

namespace {

struct Rect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Take(const DrawItem& q) {
        x0 = std::min(x0, q.center.x - q.size.x / 2), x1 = std::max(x1, q.center.x + q.size.x / 2);
        y0 = std::min(y0, q.center.y - q.size.y / 2), y1 = std::max(y1, q.center.y + q.size.y / 2);
    }
    bool Inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
};

// The screen rectangle covered by what `o` and its children draw.
Rect Drawn(const TestGame& s, const GameObject& o) {
    DrawList list;
    BuildDrawList(*s.scene, s.scene->screenWidth(), s.scene->screenHeight(), list);
    Rect r;
    for (const DrawItem& item : list.items)
        for (const GameObject* p = item.source; p; p = p->parent())
            if (p == &o) {
                if (item.kind == DrawItem::Quad) r.Take(item);
                break;
            }
    return r;
}

void ScreenOf(TestGame& s, int w, int h) {
    s.scene->SetScreenSize(w, h);
    s.Frames(1);
}

}  // namespace

TEST(LandscapeTest, AWideScreenShowsTheBoardAndTheTraySideBySideAndDropsLand) {
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{844, 390}}) {  // a desktop, a phone sideways
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TestGame s(MainGame({MakeShape({"#"})}));
        const float portraitStep = s.ScreenOf(s.grid().cell(1).gameObject()).x - s.ScreenOf(s.grid().cell(0).gameObject()).x;
        ScreenOf(s, w, h);
        s.Seconds(2);  // the deal's bursts around the pieces are over
        const float step = s.ScreenOf(s.grid().cell(1).gameObject()).x - s.ScreenOf(s.grid().cell(0).gameObject()).x;
        // The portrait column would draw cells h / 1920 of their design step.
        EXPECT_GT(step, 1.3f * 116 * h / 1920.f) << "portrait step here " << 116 * h / 1920.f << ", in a tall one " << portraitStep;
        const Rect board = Drawn(s, s.grid().gameObject());
        EXPECT_TRUE(board.Inside(w, h));
        for (int k = 0; k < 3; ++k) {
            const Rect piece = Drawn(s, s.piece(k).gameObject());
            EXPECT_GE(piece.x0, board.x1) << "slot " << k << " is not beside the board";
            EXPECT_TRUE(piece.Inside(w, h)) << "slot " << k;
        }
        s.Give(1, MakeShape({"##", "##"}), 3);
        s.Drag(1, 5, 2);
        for (int index : {42, 43, 34, 35}) EXPECT_TRUE(s.grid().cell(index).SquareOccupied) << index;
        const Rect score = Drawn(s, *s.refs.topBar);
        EXPECT_TRUE(score.Inside(w, h));
        EXPECT_LE(score.y1, board.y0 + 1) << "the score's row runs into the board";
    }
}

TEST(LandscapeTest, HomeControlsAreOnScreenAndTheTallLayoutComesBack) {
    TestGame::Options o;
    o.storedBest = 120;
    TestGame s(o);
    const Vec3 boardAt = s.grid().gameObject().transform.localPosition;
    const Vec3 homeAt = s.piece(0).startPosition();
    ScreenOf(s, 1920, 1080);
    ASSERT_TRUE(s.refs.gameManager->gameObject().scene().screenWidth() == 1920);
    for (auto& child : s.refs.home->children()) {
        if (!child->activeInHierarchy() || !child->GetComponent<Button>()) continue;
        EXPECT_TRUE(Drawn(s, *child).Inside(1920, 1080)) << child->name;
        const Vec2 at = s.finger->CentreOf(*child);
        EXPECT_EQ(s.finger->TopmostAt(at), child.get()) << child->name << " is covered";
    }
    s.Tap("GameManager.Play");
    EXPECT_TRUE(s.Shown(s.refs.mainGame));
    ScreenOf(s, 1080, 1920);
    EXPECT_EQ(s.grid().gameObject().transform.localPosition, boardAt);
    EXPECT_EQ(s.piece(0).startPosition(), homeAt);
    EXPECT_EQ(s.piece(0).gameObject().transform.localPosition, homeAt);
}
