// Board layout: cell numbering and placement, and the index tables.
#include <gtest/gtest.h>

#include "../../BareScene.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/grid/Grid.h"
#include "game/grid/GridSquare.h"
#include "game/grid/LineIndicator.h"

using namespace zel;

// Builds a bare board by hand, without the main game, and checks the cell geometry and the line
// tables against worked numbers. The first test sets the grid's fields between BeginLoad and
// EndLoad, runs one frame and then reads the cells. The second needs no scene, since a default
// LineIndicator already has its tables.
TEST(LayoutTest, CellsStepByTheirScaledSizePlusTheOffsetWhateverTheGapSetting) {
    zel::testing::BareScene bare;
    Scene& scene = bare.scene;
    scene.BeginLoad();
    GameObject* cellTemplate = scene.CreateTemplate("Cell");
    cellTemplate->transform.sizeDelta = {100, 100};
    cellTemplate->AddComponent<GridSquare>();
    GameObject* boardObject = scene.CreateObject("Board");
    boardObject->AddComponent<LineIndicator>();
    Grid* grid = boardObject->AddComponent<Grid>();
    grid->gridSquare = cellTemplate;
    grid->squareScale = 0.5f;
    grid->everySquareOffset = 4;
    grid->squareGap = 37;
    grid->startPosition = {-200, -150};
    scene.EndLoad();
    scene.Frame(1.f / 60);

    ASSERT_EQ(grid->cells().size(), 64u);
    // 100 * 0.5 + 4 = 54 on both axes; the gap of 37 plays no part.
    EXPECT_EQ(grid->step(), (Vec2{54, 54}));
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(grid->cell(i).SquareIndex, i);
        const Vec3 p = grid->cells()[static_cast<std::size_t>(i)]->transform.localPosition;
        // Index 10 is column 2 of row 1, so it lies at (-200 + 108, -150 + 54) = (-92, -96). Rows
        // go upward from the start position.
        EXPECT_EQ(p, (Vec3{-200 + 54.f * (i % 8), -150 + 54.f * (i / 8), 0})) << i;
        EXPECT_EQ(grid->cells()[static_cast<std::size_t>(i)]->parent(), boardObject);
    }
    EXPECT_EQ(grid->cells()[0]->transform.localScale, (Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Grid::Ins(scene), grid);

    // A second board does not take over.
    GameObject* second = scene.CreateObject("Board2");
    second->AddComponent<LineIndicator>();
    second->AddComponent<Grid>();
    EXPECT_EQ(Grid::Ins(scene), grid);
}

TEST(LayoutTest, IndexTablesNameRowsFromTheBottomAndFromTheTop) {
    const LineIndicator li;
    EXPECT_EQ(li.GetVerticalLine(3), (std::array<int, 8>{3, 11, 19, 27, 35, 43, 51, 59}));
    // Row 2 from the bottom, column 5: 8 * 2 + 5 = 21.
    EXPECT_EQ(li.line_data[2][5], 21);
    // This table counts rows from the top, so entry k holds row 7 - k: entry 0 starts at 56 and
    // entry 7 at 0.
    EXPECT_EQ(li.line_data_check[0], (std::array<int, 8>{56, 57, 58, 59, 60, 61, 62, 63}));
    EXPECT_EQ(li.line_data_check[7][0], 0);
}
