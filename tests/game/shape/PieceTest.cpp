// Piece layout from a definition (square places, lift, rectangle) and its pool.
#include <gtest/gtest.h>

#include "../../TestGame.h"
#include "engine/physics.h"
#include "game/shape/ShapeSquare.h"

using namespace zel;
using namespace zel::testing;

namespace {

// A lone piece under a canvas, with a 100 x 100 square template at scale 1.
struct LonePiece {
    // The scene is handed pointers to log and random, so both are declared before it: members are
    // destroyed in reverse order, and the scene must go first.
    Log log;
    Random random;
    std::unique_ptr<Scene> scene;
    Shape* piece = nullptr;
    Sprite colour{"c", "block", {}};
    LonePiece() {
        Services s;
        s.log = &log;
        s.random = &random;
        scene = std::make_unique<Scene>(s);
        scene->BeginLoad();
        GameObject* canvas = scene->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* tpl = scene->CreateTemplate("Square");
        tpl->transform.sizeDelta = {100, 100};
        tpl->AddComponent<Image>();
        tpl->AddComponent<BoxCollider2D>();
        tpl->AddComponent<ShapeSquare>();
        piece = scene->CreateObject("Piece", canvas)->AddComponent<Shape>();
        // Set before EndLoad, so the piece already has its square template when the scene wakes.
        piece->squareShapeImage = tpl;
        scene->EndLoad();
    }
    // Hidden pool squares are left out and the order of squares() is kept, so the expected lists
    // must name the places in that order: row by row from the top, left to right.
    std::vector<Vec3> ActivePositions() const {
        std::vector<Vec3> out;
        for (GameObject* sq : piece->squares())
            if (sq->activeSelf()) out.push_back(sq->transform.localPosition);
        return out;
    }
};

}  // namespace

TEST(PieceTest, SquaresAreCentredOnThePieceAndTheLiftFollowsTheRowCount) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<Vec3> positions;
        float lift;
        Vec2 rect;
    };
    // Squares are 87 apart and centred on the piece. With four rows the top one is 1.5 steps up,
    // 1.5 x 87 = 130.5; with two columns they lie at -43.5 and 43.5. Each rectangle side is 240
    // plus 120 per row or column, so 3 rows by 1 column gives 360 x 600.
    const Case cases[] = {
        {{"#", "#", "#"}, {{0, 87, 0}, {0, 0, 0}, {0, -87, 0}}, 120.0000076f, {360, 600}},
        {{"##", "##"}, {{-43.5f, 43.5f, 0}, {43.5f, 43.5f, 0}, {-43.5f, -43.5f, 0}, {43.5f, -43.5f, 0}}, 110, {480, 480}},
        {{"###"}, {{-87, 0, 0}, {0, 0, 0}, {87, 0, 0}}, 100, {600, 360}},
        {{"#.", "#.", "#.", "##"}, {{-43.5f, 130.5f, 0}, {-43.5f, 43.5f, 0}, {-43.5f, -43.5f, 0}, {-43.5f, -130.5f, 0},
                                    {43.5f, -130.5f, 0}}, 150, {480, 720}},
        {{"#", "#", "#", "#", "#"}, {{0, 174, 0}, {0, 87, 0}, {0, 0, 0}, {0, -87, 0}, {0, -174, 0}}, 170, {360, 840}},
    };
    for (const Case& c : cases) {
        LonePiece p;
        p.piece->CreateShape(MakeShape(c.rows), &p.colour);
        EXPECT_EQ(p.ActivePositions(), c.positions) << c.rows.size() << " rows";
        EXPECT_EQ(p.piece->offset.y, c.lift);
        EXPECT_EQ(p.piece->gameObject().transform.sizeDelta, c.rect);
        // Filled cells count, not the rectangle around them: the 4 x 2 shape with three gaps has 5
        // squares, not 8.
        EXPECT_EQ(p.piece->TotalSquareNumber, static_cast<int>(c.positions.size()));
    }
}

// The first shape needs five squares and the second one. The pool must stay at five, with four
// hidden and the remaining one moved to the centre.
TEST(PieceTest, ARebuildReusesThePoolAndShowsOnlyTheNewShapesSquares) {
    LonePiece p;
    p.piece->CreateShape(MakeShape({"#####"}), &p.colour);
    Sprite other{"o", "block", {}};
    p.piece->CreateShape(MakeShape({"#"}), &other);
    EXPECT_EQ(p.piece->squares().size(), 5u);
    EXPECT_EQ(p.ActivePositions(), (std::vector<Vec3>{{0, 0, 0}}));
    EXPECT_TRUE(p.piece->IsAnyOfShapeSquareActive());
    // Hidden squares are checked as well, so none keeps the earlier sprite to show when a larger
    // shape uses it again.
    for (GameObject* sq : p.piece->squares()) EXPECT_EQ(sq->GetComponent<Image>()->sprite, &other);
}

TEST(PieceTest, HomeIsWithinAHundredThousandthOfTheStartPlace) {
    LonePiece p;
    Transform& t = p.piece->gameObject().transform;
    // The piece was never moved, so its start is the origin. An offset of 0.000001 still counts as
    // home, which rules out an exact comparison, while 0.001 does not.
    t.localPosition = {0.000001f, 0, 0};
    EXPECT_TRUE(p.piece->IsOnStartPosition());
    t.localPosition = {0.001f, 0, 0};
    EXPECT_FALSE(p.piece->IsOnStartPosition());
}

TEST(PieceTest, HidingAfterPlacementLeavesAPieceAtHomeAlone) {
    TestGame s(MainGame({MakeShape({"#"})}));
    // Raised with no drag before it, so all three tray pieces are at home and each must keep its
    // squares showing.
    GameEvents::Of(*s.scene).SetShapeInactivate.Raise();
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(s.piece(k).IsAnyOfShapeSquareActive()) << k;
}
