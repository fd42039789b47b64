// Hover and placement on the main board, driven by pointer events over the real board.
#include <cmath>

#include "../../TestGame.h"

using namespace zel;
using namespace zel::testing;

namespace {

// Counts how often an event reaches it. Tests subscribe it by address, so each one has to
// unsubscribe before its local counter goes out of scope.
struct Counter {
    int n = 0;
    void Hear() { ++n; }
};

struct PlacementTest : ::testing::Test {
};

const ShapeData kSingle = MakeShape({"#"});
const ShapeData kSquare2 = MakeShape({"##", "##"});

}  // namespace

TEST_F(PlacementTest, DroppingAFourSquarePieceOnFreeCellsPlacesItInItsColour) {
    TestGame s(MainGame({kSingle}));
    s.Give(1, kSquare2, 3);
    // The result is dropped on purpose: reading the sounds here clears what the set-up played, so
    // the count of "put" below belongs to the drag alone.
    s.Sounds();
    const int scoreBefore = s.score().score, normalBefore = s.score().normal;
    s.Drag(1, 5, 2);  // top-left over (5, 2): covers rows 5 and 4, columns 2 and 3
    // A cell's index is 8 * row + column, with rows counted upwards. The piece hangs down from its
    // top-left square at (5, 2), so it covers 42 and 43 in row 5 and 34 and 35 in row 4.
    for (int index : {8 * 5 + 2, 8 * 5 + 3, 8 * 4 + 2, 8 * 4 + 3}) {
        EXPECT_TRUE(s.grid().cell(index).SquareOccupied) << index;
        EXPECT_EQ(s.grid().cell(index).activeImage->sprite, s.art.Palette(3)) << index;
    }
    EXPECT_EQ(s.OccupiedCount(), 4);
    // The score rises by one point for each of the four squares, while normal rises by one for the
    // whole piece.
    EXPECT_EQ(s.score().score, scoreBefore + 4);
    EXPECT_EQ(s.score().normal, normalBefore + 1);
    EXPECT_EQ(TestGame::Count(s.Sounds(), "put"), 1);
}

TEST_F(PlacementTest, OneSquareOverAnOccupiedCellShowsNothingAndSendsEveryPieceHome) {
    TestGame s(MainGame({kSingle}));
    s.Give(0, kSquare2, 2);
    s.Fill({8 * 4 + 3});  // under the piece's bottom-right square
    const int score = s.score().score;
    s.Hold(0, 5, 2);
    // Selection and visibility are separate: the three free cells are Selected and already carry
    // the piece's sprite, but the hover stays hidden because the fourth square has no free cell.
    for (int index : {8 * 5 + 2, 8 * 5 + 3, 8 * 4 + 2}) {
        EXPECT_TRUE(s.grid().cell(index).Selected) << index;
        EXPECT_EQ(s.grid().cell(index).hoverImage->sprite, s.art.Palette(2)) << index;
        EXPECT_FALSE(s.HoverShown(index)) << index;
    }
    s.Sounds();
    s.Release();
    s.Frames(3);
    EXPECT_EQ(s.OccupiedCount(), 1);
    EXPECT_EQ(s.score().score, score);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(s.piece(k).IsOnStartPosition()) << k;
    const auto sounds = s.Sounds();
    // A failed drop sends the whole tray back, so "back" sounds once for each of the three pieces
    // although only piece 0 was held.
    EXPECT_EQ(TestGame::Count(sounds, "back"), 3);
    EXPECT_EQ(TestGame::Count(sounds, "put"), 0);
    for (int index : {8 * 5 + 2, 8 * 5 + 3, 8 * 4 + 2}) EXPECT_FALSE(s.grid().cell(index).Selected) << index;
}

TEST_F(PlacementTest, AValidHoverIsHiddenAgainWhenThePieceSlidesOntoAnOccupiedCell) {
    TestGame s(MainGame({kSingle}));
    s.Give(0, kSquare2);
    s.Fill({8 * 1 + 1});
    s.Hold(0, 5, 2);
    // The same four cells as rows 5 and 4, columns 2 and 3, written out: 8 * 5 + 2 = 42 down to 8
    // * 4 + 3 = 35.
    for (int index : {42, 43, 34, 35}) EXPECT_TRUE(s.HoverShown(index)) << index;
    // Slide so that the bottom-left square lies over the occupied cell (1, 1); the
    // three squares still over free cells lose their hover on the next step.
    s.MoveHeld(0, 2, 1);
    // With the top-left square over (2, 1) the piece covers 17 and 18 in row 2 and 9 and 10 in row
    // 1. Cell 9 is the filled one, which leaves these three selected but without a hover.
    for (int index : {17, 18, 10}) {
        EXPECT_FALSE(s.HoverShown(index)) << index;
        EXPECT_TRUE(s.grid().cell(index).Selected) << index;
    }
    // The piece lying over the filled cell must not change it: it stays occupied, keeps its sprite
    // and shows no hover.
    const GridSquare& placed = s.grid().cell(9);
    EXPECT_TRUE(placed.SquareOccupied);
    EXPECT_FALSE(s.HoverShown(9));
    EXPECT_EQ(placed.activeImage->sprite, s.art.Palette(0));
    // The cells the piece has left must give up their selection, or a later drop would still count
    // them.
    for (int index : {42, 43, 34, 35}) EXPECT_FALSE(s.grid().cell(index).Selected) << index;
    s.Release();
}

TEST_F(PlacementTest, TheThirdPlacementOfATrayRequestsNewShapesTheOthersHideTheDroppedPiece) {
    TestGame s(MainGame({kSingle}));
    Counter request, inactivate;
    GameEvents::Of(*s.scene).RequestNewShape.Subscribe(&request, &Counter::Hear);
    GameEvents::Of(*s.scene).SetShapeInactivate.Subscribe(&inactivate, &Counter::Hear);
    const int expectRequest[3] = {0, 0, 1}, expectInactivate[3] = {1, 2, 2};
    for (int k = 0; k < 3; ++k) {
        s.Drag(k, 6, 2 * k);
        EXPECT_TRUE(s.grid().cell(8 * 6 + 2 * k).SquareOccupied) << k;
        EXPECT_EQ(request.n, expectRequest[k]) << k;
        EXPECT_EQ(inactivate.n, expectInactivate[k]) << k;
        if (k < 2) {
            EXPECT_FALSE(s.piece(k).IsAnyOfShapeSquareActive()) << k;
        }
    }
    // The refill brought all three pieces home with squares showing.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(s.piece(k).IsOnStartPosition()) << k;
        EXPECT_TRUE(s.piece(k).IsAnyOfShapeSquareActive()) << k;
    }
    GameEvents::Of(*s.scene).RequestNewShape.Unsubscribe(&request, &Counter::Hear);
    GameEvents::Of(*s.scene).SetShapeInactivate.Unsubscribe(&inactivate, &Counter::Hear);
}

TEST_F(PlacementTest, ATapPlacesAPieceWhoseLiftedPlaceCoversFreeCells) {
    // The first slot sits just under the board so that the lift of a one-row piece (100)
    // carries it onto cell (0, 0).
    TestGame s(MainGame({kSingle}, 7, [](GameSceneRefs& refs) {
        Shape* slot = refs.shapeStorage->shapeList[0];
        slot->gameObject().transform.localPosition = {-3.5f * 116, main_area::kBoardCentreY - 3.5f * 116 - 100, 0};
    }));
    Counter asks;
    GameEvents::Of(*s.scene).CheckIfShapeCanBePlace.Subscribe(&asks, &Counter::Hear);
    s.Sounds();
    s.Press(0);
    s.Frames(4);
    EXPECT_EQ(asks.n, 0);
    s.Release();
    EXPECT_EQ(asks.n, 1);
    EXPECT_TRUE(s.grid().cell(0).SquareOccupied);
    const auto sounds = s.Sounds();
    EXPECT_EQ(TestGame::Count(sounds, "whoosh"), 1);
    EXPECT_EQ(TestGame::Count(sounds, "put"), 1);
    GameEvents::Of(*s.scene).CheckIfShapeCanBePlace.Unsubscribe(&asks, &Counter::Hear);
}

TEST_F(PlacementTest, PressLiftsThePieceToThePointerPlusItsLiftAndADragAsksToPlaceOnce) {
    TestGame s(MainGame({MakeShape({"#", "#", "#"})}));
    Counter asks;
    GameEvents::Of(*s.scene).CheckIfShapeCanBePlace.Subscribe(&asks, &Counter::Hear);
    Shape& p = s.piece(2);
    const Vec2 home = s.HomeOf(2);
    s.scene->PushPointer(PointerPhase::Down, home);
    s.Frames(1);
    const Vec2 at = s.finger->CanvasOf(p.gameObject().WorldPosition());
    const Vec2 pointer = ScreenPointToLocalPointInRectangle(*s.refs.canvas, home, *s.refs.uiCamera);
    EXPECT_NEAR(at.x, pointer.x + p.offset.x, 1e-3);
    EXPECT_NEAR(at.y, pointer.y + 120.0000076f, 1e-3);
    EXPECT_EQ(p.gameObject().transform.localScale, p.ShapeSelectedScale);
    for (int i = 1; i <= 5; ++i) {
        s.scene->PushPointer(PointerPhase::Move, {home.x - 30.f * i, home.y - 40.f * i});
        s.Frames(1);
    }
    EXPECT_NEAR(s.finger->CanvasOf(p.gameObject().WorldPosition()).y, pointer.y + 200 + 120.0000076f, 1e-3);
    EXPECT_EQ(asks.n, 0);
    s.Release();
    EXPECT_EQ(asks.n, 1);
    EXPECT_EQ(p.gameObject().transform.localScale.x, main_area::kTrayScale);
    GameEvents::Of(*s.scene).CheckIfShapeCanBePlace.Unsubscribe(&asks, &Counter::Hear);
}

// A mouse cursor hides nothing: the held piece sits under it, so the drop lands where the
// player points. The same path with a finger lands a row higher, by the finger's lift.
TEST_F(PlacementTest, WithAMouseThePieceSitsUnderTheCursorAndAFingerKeepsItsLift) {
    struct Case {
        PointerKind kind;
        int topRow;  // where the 2 x 2 piece's top row lands
    };
    for (const Case c : {Case{PointerKind::Mouse, 5}, Case{PointerKind::Finger, 6}}) {
        SCOPED_TRACE(c.kind == PointerKind::Mouse ? "mouse" : "finger");
        TestGame s(MainGame({kSingle}));
        s.Give(1, kSquare2, 3);
        Shape& p = s.piece(1);
        // The cursor over where the piece must be drawn for its top-left square to lie on (5, 2).
        const Vec2 lifted = s.finger->PointerFor(p, s.Board(), 5, 2);
        const Vec2 to = s.ScreenOfDesign({lifted.x + p.offset.x, lifted.y + p.offset.y});
        const Vec2 from = s.HomeOf(1);
        s.scene->PushPointer(PointerPhase::Down, from, c.kind);
        s.Frames(1);
        for (int i = 1; i <= 6; ++i) {
            s.scene->PushPointer(PointerPhase::Move, from + (to - from) * (i / 6.f), c.kind);
            s.Frames(1);
        }
        s.Frames(3);
        s.scene->PushPointer(PointerPhase::Up, to, c.kind);
        s.Frames(1);
        const int r = c.topRow;
        for (int index : {8 * r + 2, 8 * r + 3, 8 * (r - 1) + 2, 8 * (r - 1) + 3})
            EXPECT_TRUE(s.grid().cell(index).SquareOccupied) << index;
        EXPECT_EQ(s.OccupiedCount(), 4);
    }
}

// Before the drop the player sees the answer: over cells that take the piece they show
// where it lands; over a place that does not, the held piece itself looks faded.
TEST_F(PlacementTest, AHeldPieceLooksFadedOverAPlaceThatRefusesItAndWholeWhereItFits) {
    TestGame s(MainGame({kSingle}));
    s.Give(1, kSquare2, 3);
    s.Fill({8 * 4 + 3});
    auto drawnAlpha = [&] {
        return s.piece(1).squares().front()->GetComponentInChildren<Image>()->color.a;
    };
    s.Hold(1, 5, 2);  // covers (4, 3), which is taken
    EXPECT_TRUE(s.piece(1).looksRefused());
    EXPECT_LT(drawnAlpha(), 0.5f);
    EXPECT_FALSE(s.HoverShown(8 * 5 + 2));
    s.MoveHeld(1, 2, 5);  // all free
    EXPECT_FALSE(s.piece(1).looksRefused());
    EXPECT_EQ(drawnAlpha(), 1.f);
    for (int index : {8 * 2 + 5, 8 * 2 + 6, 8 * 1 + 5, 8 * 1 + 6}) EXPECT_TRUE(s.HoverShown(index)) << index;
    s.MoveHeld(1, 5, 2);
    s.Release();  // refused: home, and whole again
    s.Frames(1);
    EXPECT_TRUE(s.piece(1).IsOnStartPosition());
    EXPECT_FALSE(s.piece(1).looksRefused());
    EXPECT_EQ(drawnAlpha(), 1.f);
}

// A refused piece is home at once for every rule, and its picture glides there from the
// drop in a fraction of a second, touching no cell on the way.
TEST_F(PlacementTest, ARefusedPieceIsHomeAtOnceAndItsPictureGlidesThere) {
    TestGame s(MainGame({kSingle}));
    s.Give(1, kSquare2, 3);
    s.Fill({8 * 4 + 3});
    const Vec3 homePlace = s.piece(1).squarePlace(0);
    s.Drag(1, 5, 2);  // refused: (4, 3) is taken
    EXPECT_TRUE(s.piece(1).IsOnStartPosition());
    EXPECT_TRUE(s.piece(1).gliding());
    const Vec3 drawn = s.piece(1).squares().front()->transform.localPosition;
    EXPECT_GT(std::hypot(drawn.x - homePlace.x, drawn.y - homePlace.y), 50) << "drawn at home at once";
    float last = 1e9f;
    for (int frame = 0; frame < 30 && s.piece(1).gliding(); ++frame) {
        const Vec3 p = s.piece(1).squares().front()->transform.localPosition;
        const float d = std::hypot(p.x - homePlace.x, p.y - homePlace.y);
        EXPECT_LE(d, last) << "frame " << frame;
        last = d;
        for (int i = 0; i < 64; ++i) EXPECT_FALSE(s.HoverShown(i)) << i;
        s.Frames(1);
    }
    EXPECT_FALSE(s.piece(1).gliding());
    EXPECT_EQ(s.piece(1).squares().front()->transform.localPosition, homePlace);
    s.Drag(1, 2, 5);
    EXPECT_EQ(s.OccupiedCount(), 5) << "placed after its glide";
}

TEST_F(PlacementTest, ResetGridEmptiesTheBoardAndLeavesTheScore) {
    TestGame s(MainGame({kSingle}));
    // Cells get occupied in two ways here, by a played piece and by Fill, and the reset has to
    // clear both.
    s.Drag(0, 3, 3);
    s.Fill({0, 9, 18}, 4);
    // Read after the drag, so it includes the points of the placed piece, which the reset must not
    // take away.
    const int score = s.score().score;
    s.grid().ResetGrid();
    for (int i = 0; i < 64; ++i) {
        const GridSquare& c = s.grid().cell(i);
        EXPECT_FALSE(c.SquareOccupied || c.Selected || c.isCheck) << i;
        EXPECT_FALSE(c.activeImage->gameObject().activeSelf()) << i;
        EXPECT_FALSE(s.PreviewShown(i)) << i;
    }
    EXPECT_EQ(s.score().score, score);
}
