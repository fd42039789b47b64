// The shape catalogue file: what ships, and the definitions the loader refuses.
#include <gtest/gtest.h>

#include <set>

#include "game/shape/ShapeCatalogue.h"

using namespace zel;

namespace {

// Spells a shape as its size and then its rows, each closed by a slash, such as "2x2:#./##/". The
// entry's name is left out, so two entries that differ only in name give the same key.
std::string Key(const ShapeData& d) {
    std::string k = std::to_string(d.columns) + "x" + std::to_string(d.rows) + ":";
    // A row's `column` holds the cells across that row, so "3x2:###/#../" is two rows of three
    // cells.
    for (const auto& row : d.board) {
        for (bool cell : row.column) k += cell ? '#' : '.';
        k += '/';
    }
    return k;
}

}  // namespace

TEST(CatalogueTest, TheShippedCatalogueHoldsEveryTurnOfTheUsualShapesOnce) {
    const auto shapes = LoadShapeCatalogue(DefaultShapeCataloguePath(ZELLORA_ASSET_DIR));
    std::set<std::string> keys;
    // The insert reports false when the key is already present, which is how a repeated shape is
    // caught and named.
    for (const auto& d : shapes) EXPECT_TRUE(keys.insert(Key(d)).second) << Key(d) << " listed twice";
    const char* expected[] = {
        "1x1:#/", "2x1:##/", "1x2:#/#/", "5x1:#####/", "1x5:#/#/#/#/#/", "2x2:##/##/", "3x3:###/###/###/",
        "2x2:#./##/", "2x2:.#/##/", "2x2:##/#./", "2x2:##/.#/",                   // small corner
        "2x3:#./#./##/", "2x3:##/.#/.#/", "3x2:###/#../", "3x2:..#/###/",       // some L turns
        "3x3:#../#../###/", "3x3:###/..#/..#/",                                 // big corner
        "3x2:###/.#./", "2x3:.#/##/.#/", "3x2:.##/##./", "3x2:##./.##/",        // T, S, Z
    };
    for (const char* k : expected) EXPECT_EQ(keys.count(k), 1u) << k;
    // The list above names 21 shapes, so the total guards the other 14: losing or adding one of
    // those would leave every expected key in place.
    EXPECT_EQ(shapes.size(), 35u);
}

TEST(CatalogueTest, ADefinitionThePieceCannotShowIsRefusedNamingTheFileAndTheEntry) {
    struct Case {
        // One catalogue entry as raw JSON, paired with the words its refusal must contain.
        const char* entry;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"name":"short","columns":2,"rows":3,"board":["##","##"]})", "board has 2 rows"},
        {R"({"name":"ragged","columns":2,"rows":2,"board":["##","#"]})", "board row 1 has 1 cells"},
        {R"({"name":"empty","columns":2,"rows":1,"board":[".."]})", "no square"},
        {R"({"name":"wide","columns":6,"rows":1,"board":["######"]})", "\"columns\" is 6"},
        {R"({"name":"flat","columns":1,"rows":0,"board":[]})", "\"rows\" is 0"},
        {R"({"name":"odd","columns":1,"rows":1,"board":["x"]})", "use '#' or '.'"},
        {R"({"columns":1,"board":["#"]})", "\"rows\" must be a whole number"},
    };
    for (const Case& c : cases) {
        // A valid entry goes first, so the faulty one has index 1 counting from 0. A loader that
        // always blamed the first entry, or counted from 1, would fail the check for "entry 1".
        const std::string text = std::string(R"({"shapes":[{"columns":1,"rows":1,"board":["#"]},)") + c.entry + "]}";
        try {
            ParseShapeCatalogue(text, "shapes/test.json");
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.entry;
        } catch (const ShapeCatalogueError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("shapes/test.json: entry 1"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
    // A file that cannot be opened and JSON that breaks off raise the same error type as a bad
    // entry, so a caller needs only one handler.
    EXPECT_THROW(LoadShapeCatalogue("/nonexistent/catalogue.json"), ShapeCatalogueError);
    EXPECT_THROW(ParseShapeCatalogue("{\"shapes\": [", "broken.json"), ShapeCatalogueError);
}

TEST(CatalogueTest, RowsMadeHereClearButRowsReadFromStorageKeepTheirCells) {
    ShapeData d;
    // Both sizes must be set before CreateNewBoard, which builds the rows from them.
    d.rows = 2;
    d.columns = 3;
    d.CreateNewBoard();
    ASSERT_EQ(d.board.size(), 2u);
    for (auto& row : d.board) EXPECT_EQ(row.column, (std::vector<bool>{false, false, false}));
    // The last cell of the last row is raised, so a Clear that stopped one short in either
    // direction would be noticed.
    d.board[1].column[2] = true;
    d.Clear();
    EXPECT_FALSE(d.board[1].column[2]);

    auto stored = ParseShapeCatalogue(R"({"shapes":[{"columns":2,"rows":1,"board":["##"]}]})", "t.json");
    // The same call that lowered the cell above must leave a parsed board whole; otherwise
    // clearing a stored definition would turn it into an empty shape.
    stored[0].Clear();
    EXPECT_EQ(stored[0].board[0].column, (std::vector<bool>{true, true}));
}
