// The fit test over the board's windows, and the end of the game when no waiting piece fits.
#include "../../TestGame.h"

namespace zel {
// Reads the board's candidate windows for a shape's rectangle.
struct GridProbe {
    static std::vector<std::vector<int>> Windows(const Grid& g, int columns, int rows) {
        return g.GetAllSquareCombination(columns, rows);
    }
};
}  // namespace zel

using namespace zel;
using namespace zel::testing;

namespace {

struct FitTest : ::testing::Test {
};

const ShapeData kSingle = MakeShape({"#"});

}  // namespace

TEST_F(FitTest, WindowsRunFromTheTopLeftAndMatchTheShapesOwnCellNumbering) {
    TestGame s(MainGame({kSingle}));
    const auto square = GridProbe::Windows(s.grid(), 2, 2);
    ASSERT_EQ(square.size(), 49u);
    EXPECT_EQ(square.front(), (std::vector<int>{56, 57, 48, 49}));
    EXPECT_EQ(square.back(), (std::vector<int>{14, 15, 6, 7}));
    EXPECT_EQ(GridProbe::Windows(s.grid(), 1, 1).size(), 64u);
    EXPECT_EQ(GridProbe::Windows(s.grid(), 5, 3).size(), 24u);

    // The L of three rows and two columns: cells 0, 2, 4, 5 of its rectangle.
    const auto ell = GridProbe::Windows(s.grid(), 2, 3).front();
    EXPECT_EQ((std::vector<int>{ell[0], ell[2], ell[4], ell[5]}), (std::vector<int>{56, 48, 40, 41}));
}

TEST_F(FitTest, APieceFitsOnlyInTheOrientationItIsShown) {
    TestGame s(MainGame({kSingle}));
    for (int r = 0; r < 8; ++r) s.FillRow(r, r == 4 ? std::vector<int>{2, 3, 4} : std::vector<int>{});
    struct Case {
        ShapeData shape;
        bool fits;
    };
    const Case cases[] = {{MakeShape({"###"}), true},
                          {MakeShape({"#", "#", "#"}), false},
                          {MakeShape({"##"}), true},
                          {MakeShape({"#"}), true},
                          {MakeShape({"####"}), false},
                          {MakeShape({"#.", "##"}), false}};
    for (const Case& c : cases) {
        s.Give(0, c.shape);
        EXPECT_EQ(s.grid().CheckSpawnShape(&s.piece(0)), c.fits) << c.shape.columns << "x" << c.shape.rows;
    }
    // A placed piece (squares hidden) is not waiting, whatever the board.
    s.FillRow(4);
    s.grid().ResetGrid();
    s.Give(1, kSingle);
    s.Drag(1, 0, 0);
    EXPECT_FALSE(s.grid().CheckSpawnShape(&s.piece(1)));
}

TEST_F(FitTest, TheGameEndsWhenNoneOfTheWaitingPiecesFits) {
    TestGame s(MainGame({kSingle}));
    EXPECT_FALSE(s.refs.noSpace->activeSelf());
    // A streak to see it reset, then a chequered board where only single squares fit.
    s.FillRow(3, {5});
    s.Drag(0, 3, 5);
    ASSERT_EQ(s.score().totalCombo, 1);
    for (int i = 0; i < 64; ++i)
        if ((i / 8 + i % 8) % 2 == 0) s.Fill({i});
    const ShapeData square2 = MakeShape({"##", "##"});
    s.Give(0, kSingle);
    s.Give(1, square2);
    s.Give(2, square2);
    s.Sounds();
    const int adsBefore = s.admob().countShowAd;
    s.Drag(0, 0, 1);
    ASSERT_TRUE(s.cell(0, 1).SquareOccupied);
    EXPECT_EQ(TestGame::Count(s.Sounds(), "no_space"), 1);
    EXPECT_EQ(s.admob().countShowAd, adsBefore + 1);
    EXPECT_EQ(s.score().totalCombo, 0);
    EXPECT_TRUE(s.refs.noSpace->activeSelf());
    // The waiting pieces are left as they were.
    EXPECT_TRUE(s.piece(1).IsOnStartPosition() && s.piece(1).IsAnyOfShapeSquareActive());
}

TEST_F(FitTest, TheGameGoesOnWhileOneWaitingPieceFits) {
    TestGame s(MainGame({kSingle}));
    for (int i = 0; i < 64; ++i)
        if ((i / 8 + i % 8) % 2 == 0) s.Fill({i});
    s.Give(1, MakeShape({"##", "##"}));
    s.Sounds();
    s.Drag(0, 0, 1);
    EXPECT_EQ(TestGame::Count(s.Sounds(), "no_space"), 0);
    EXPECT_FALSE(s.refs.noSpace->activeSelf());
    EXPECT_EQ(s.admob().countShowAd, 0);
}
