// Drops do not depend on how fast the finger moves: a flick of a few motion events and
// an immediate release lands exactly where a slow drag does, and what the board shows
// while the piece is held is what the release does.
#include <functional>

#include "../../TestGame.h"

using namespace zel;
using namespace zel::testing;

namespace {

struct DragSpeedTest : ::testing::Test {
};

const ShapeData kSquare2 = MakeShape({"##", "##"});
// Top-left over (5, 2): covers rows 5 and 4, columns 2 and 3.
const int kCovered[] = {8 * 5 + 2, 8 * 5 + 3, 8 * 4 + 2, 8 * 4 + 3};

struct Flick {
    int moves;
    bool framePerEvent;  // a script steps a frame after each event; a window may batch them
    int framesBeforeRelease;
};

// Presses slot `slot`, moves in `f.moves` straight steps to `to`, and lets go.
void Play(TestGame& s, int slot, Vec2 to, const Flick& f) {
    const Vec2 from = s.HomeOf(slot);
    s.scene->PushPointer(PointerPhase::Down, from);
    if (f.framePerEvent) s.Frames(1);
    for (int i = 1; i <= f.moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(f.moves);
        s.scene->PushPointer(PointerPhase::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        if (f.framePerEvent) s.Frames(1);
    }
    s.Frames(f.framesBeforeRelease);
    s.scene->PushPointer(PointerPhase::Up, to);
    s.Frames(1);
}

std::vector<Flick> AllFlicks() {
    std::vector<Flick> out;
    for (int moves : {2, 4, 8, 30})
        for (bool perEvent : {true, false})
            for (int before : {0, 1}) out.push_back({moves, perEvent, before});
    return out;
}

std::string Describe(const Flick& f) {
    return std::to_string(f.moves) + " moves, " + (f.framePerEvent ? "a frame after each" : "one frame for all") +
           ", " + std::to_string(f.framesBeforeRelease) + " frames before the release";
}

}  // namespace

TEST_F(DragSpeedTest, EveryFlickOntoFreeCellsPlacesThePiece) {
    std::vector<std::string> refused;
    for (const Flick& f : AllFlicks()) {
        TestGame s(MainGame({kSquare2}));
        s.Give(1, kSquare2, 3);
        Play(s, 1, s.PointerFor(1, 5, 2), f);
        bool placed = s.OccupiedCount() == 4;
        for (int index : kCovered)
            placed = placed && s.grid().cell(index).SquareOccupied &&
                     s.grid().cell(index).activeImage->sprite == s.art.Palette(3);
        if (!placed) refused.push_back(Describe(f));
    }
    EXPECT_TRUE(refused.empty()) << ::testing::PrintToString(refused);
}

TEST_F(DragSpeedTest, AFlickOntoAnOccupiedCellIsRefusedAndLeavesNoHoverAnywhere) {
    std::vector<std::string> wrong;
    for (const Flick& f : AllFlicks()) {
        TestGame s(MainGame({kSquare2}));
        s.Give(1, kSquare2, 3);
        s.Fill({8 * 4 + 3});  // under the piece's bottom-right square
        Play(s, 1, s.PointerFor(1, 5, 2), f);
        bool ok = s.OccupiedCount() == 1;
        for (int k = 0; k < 3; ++k) ok = ok && s.piece(k).IsOnStartPosition();
        // Right after the release, and a few frames later.
        for (int i = 0; i < 64; ++i) ok = ok && !s.HoverShown(i);
        s.Frames(3);
        for (int i = 0; i < 64; ++i) ok = ok && !s.HoverShown(i) && (s.grid().cell(i).SquareOccupied || !s.grid().cell(i).Selected);
        if (!ok) wrong.push_back(Describe(f));
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

// While held, the board shows the whole piece exactly when a release would place it.
TEST_F(DragSpeedTest, TheHoverShownAfterEachMoveIsTheDropThatWouldHappen) {
    TestGame s(MainGame({kSquare2}));
    s.Give(0, kSquare2, 2);
    s.Fill({8 * 1 + 1});
    struct Step {
        int row, col;
        bool accepted;
    } steps[] = {{5, 2, true}, {2, 1, false}, {6, 6, true}, {1, 0, false}, {3, 3, true}};
    s.scene->PushPointer(PointerPhase::Down, s.HomeOf(0));
    for (const Step& st : steps) {
        SCOPED_TRACE(std::to_string(st.row) + "," + std::to_string(st.col));
        s.scene->PushPointer(PointerPhase::Move, s.PointerFor(0, st.row, st.col));
        s.Frames(1);
        int shown = 0;
        for (int i = 0; i < 64; ++i) shown += s.HoverShown(i);
        EXPECT_EQ(shown, st.accepted ? 4 : 0);
        for (int r = st.row; r > st.row - 2; --r)
            for (int c = st.col; c < st.col + 2; ++c)
                if (st.accepted) {
                    EXPECT_TRUE(s.HoverShown(8 * r + c)) << r << "," << c;
                }
    }
    s.scene->PushPointer(PointerPhase::Up, s.PointerFor(0, 3, 3));
    s.Frames(1);
    for (int index : {8 * 3 + 3, 8 * 3 + 4, 8 * 2 + 3, 8 * 2 + 4}) EXPECT_TRUE(s.grid().cell(index).SquareOccupied) << index;
}

// Losing the focus, or the button coming up outside the window, while a piece is held:
// the piece goes home as if let go off the board, whether it was being dragged or only
// pressed, and the next drag plays normally.
TEST_F(DragSpeedTest, ABrokenOffGestureSendsTheHeldPieceHomeAndPlacesNothing) {
    struct Case {
        const char* name;
        bool dragged;
        std::function<void(Scene&)> breakOff;
    } cases[] = {
        {"focus lost mid-drag", true, [](Scene& sc) { sc.PushFocus(false); }},
        {"focus lost while pressed", false, [](Scene& sc) { sc.PushFocus(false); }},
        {"released outside the window", true, [](Scene& sc) { sc.PushPointerCancel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame s(MainGame({kSquare2}));
        s.Give(1, kSquare2, 3);
        if (c.dragged) {
            s.Hold(1, 5, 2);
            for (int index : kCovered) ASSERT_TRUE(s.HoverShown(index)) << index;
        } else {
            s.Press(1);
            ASSERT_FALSE(s.piece(1).IsOnStartPosition());
        }
        s.Sounds();
        c.breakOff(*s.scene);
        s.Frames(1);
        EXPECT_TRUE(s.piece(1).IsOnStartPosition());
        EXPECT_EQ(s.piece(1).gameObject().transform.localScale.x, main_area::kTrayScale);
        EXPECT_EQ(s.OccupiedCount(), 0);
        for (int i = 0; i < 64; ++i) EXPECT_FALSE(s.HoverShown(i)) << i;
        EXPECT_EQ(TestGame::Count(s.Sounds(), "back"), 1);
        // Events of the broken gesture that still arrive change nothing.
        s.scene->PushPointer(PointerPhase::Move, s.PointerFor(1, 5, 2));
        s.scene->PushPointer(PointerPhase::Up, s.PointerFor(1, 5, 2));
        s.Frames(2);
        EXPECT_TRUE(s.piece(1).IsOnStartPosition());
        EXPECT_EQ(s.OccupiedCount(), 0);
        s.scene->PushFocus(true);
        s.Drag(1, 5, 2);
        EXPECT_EQ(s.OccupiedCount(), 4);
    }
}
