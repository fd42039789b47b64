// The tray: dealing at start, the refill and its fallback walk, and the held piece.
#include "../../TestGame.h"

using namespace zel;
using namespace zel::testing;

namespace {

struct TrayTest : ::testing::Test {
};

bool SameShape(const ShapeData& a, const ShapeData& b) {
    if (a.rows != b.rows || a.columns != b.columns) return false;
    for (int r = 0; r < a.rows; ++r)
        if (a.board[static_cast<std::size_t>(r)].column != b.board[static_cast<std::size_t>(r)].column) return false;
    return true;
}

const Sprite* ColourOf(const Shape& p) { return p.squares().front()->GetComponentInChildren<Image>()->sprite; }

}  // namespace

TEST_F(TrayTest, StartDealsAShapeAndThenAColourForEachSlotInTurn) {
    const auto catalogue = ShippedCatalogue();
    // A returning player's launch: the tray is dealt at start, under the home screen.
    TestGame::Options o = MainGame(catalogue, 1234);
    o.play = false;
    TestGame s(std::move(o));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s.tray().spriteList[static_cast<std::size_t>(i)], s.art.Palette(i));
    Random expected(1234);
    for (int k = 0; k < 3; ++k) {
        const int shape = expected.Range(0, static_cast<int>(catalogue.size()));
        const int colour = expected.Range(0, 8);
        EXPECT_TRUE(SameShape(s.piece(k).CurrentShapeData, catalogue[static_cast<std::size_t>(shape)])) << k;
        EXPECT_EQ(ColourOf(s.piece(k)), s.art.Palette(colour)) << k;
        EXPECT_EQ(s.piece(k).spawn->emittedTotal(), 20);
    }
}

TEST_F(TrayTest, ARefillOnAnEmptyBoardKeepsEveryDrawnShape) {
    const auto catalogue = ShippedCatalogue();
    TestGame s(MainGame(catalogue));
    s.random.Seed(99);
    Random expected(99);
    GameEvents::Of(*s.scene).RequestNewShape.Raise();
    for (int k = 0; k < 3; ++k) {
        const int shape = expected.Range(0, static_cast<int>(catalogue.size()));
        const int colour = expected.Range(0, 8);
        EXPECT_TRUE(SameShape(s.piece(k).CurrentShapeData, catalogue[static_cast<std::size_t>(shape)])) << k;
        EXPECT_EQ(ColourOf(s.piece(k)), s.art.Palette(colour)) << k;
        EXPECT_TRUE(s.piece(k).IsOnStartPosition());
    }
}

TEST_F(TrayTest, ASlotWhoseShapeDoesNotFitTakesTheFittingEntryPastItsOwnNumber) {
    // Full rows 2 and 5 and columns 2 and 5 leave no room for a 3 x 3 square.
    const ShapeData big = MakeShape({"###", "###", "###"});
    const ShapeData a = MakeShape({"#"}), b = MakeShape({"##"}), c = MakeShape({"#", "#"});
    const ShapeData bigToo = MakeShape({"###", "#..", "#.."});
    const std::vector<ShapeData> catalogue{big, a, b, c, bigToo};
    TestGame s(MainGame(catalogue));
    for (int line : {2, 5}) {
        s.FillRow(line);
        s.FillColumn(line);
    }
    // A seed with which every slot draws the big square.
    std::uint32_t seed = 0;
    for (std::uint32_t candidate = 1; candidate < 100000 && !seed; ++candidate) {
        Random probe(candidate);
        bool allBig = true;
        for (int k = 0; k < 3; ++k) {
            allBig = allBig && probe.Range(0, 5) == 0;
            probe.Range(0, 8);
        }
        if (allBig) seed = candidate;
    }
    ASSERT_NE(seed, 0u);
    Random colours(seed);
    s.random.Seed(seed);
    GameEvents::Of(*s.scene).RequestNewShape.Raise();

    // Slot 1 takes the second fitting entry, slot 2 the third; slot 3 runs out of
    // fitting entries and keeps the last one, which does not fit.
    const ShapeData* expected[3] = {&b, &c, &bigToo};
    for (int k = 0; k < 3; ++k) {
        colours.Range(0, 5);
        const int colour = colours.Range(0, 8);
        EXPECT_TRUE(SameShape(s.piece(k).CurrentShapeData, *expected[k])) << "slot " << k + 1;
        EXPECT_EQ(ColourOf(s.piece(k)), s.art.Palette(colour)) << "slot " << k + 1;
    }
}

TEST_F(TrayTest, TheSelectedPieceIsTheOneAwayFromHomeWithSquaresShowing) {
    TestGame s(MainGame({MakeShape({"#"})}));
    EXPECT_EQ(s.tray().GetCurrentSelectedShape(), nullptr);
    s.Hold(1, 7, 7);
    EXPECT_EQ(s.tray().GetCurrentSelectedShape(), &s.piece(1));
    s.Release();
    // Placed: away from home but hidden.
    EXPECT_FALSE(s.piece(1).IsOnStartPosition());
    EXPECT_EQ(s.tray().GetCurrentSelectedShape(), nullptr);
}
