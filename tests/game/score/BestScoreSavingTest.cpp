// When the best score goes to disk: at once when a game first beats it, then every few
// seconds while it keeps rising, when the app loses the focus, and at the game's end.
#include "PartialMainArea.h"

using namespace zel;
using namespace zel::testing;
using zel::testing::partial::MainAreaScene;

namespace {

struct BestScoreSavingTest : ::testing::Test {
};

const ShapeData kSingle = MakeShape({"#"});

}  // namespace

TEST_F(BestScoreSavingTest, TheFirstNewBestIsWrittenAtOnceAndLaterRisesShareAWrite) {
    MainAreaScene s({kSingle});
    s.prefs.savedBest.clear();
    s.Drag(0, 7, 0);
    ASSERT_EQ(s.score().bestScore, 1);
    EXPECT_EQ(s.prefs.savedBest, (std::vector<int>{1}));
    // Two more points a moment later: asked for, not yet written.
    s.Drag(1, 7, 1);
    s.Drag(2, 7, 2);
    ASSERT_EQ(s.score().bestScore, 3);
    EXPECT_EQ(s.prefs.savedBest, (std::vector<int>{1}));
    s.Seconds(PreferenceStore::kSaveSoonSeconds);
    EXPECT_EQ(s.prefs.savedBest, (std::vector<int>{1, 3}));
    s.Seconds(10);  // nothing new: nothing written
    EXPECT_EQ(s.prefs.savedBest, (std::vector<int>{1, 3}));

    s.Drag(0, 7, 3);
    s.scene->PushFocus(false);
    s.Frames(1);
    EXPECT_EQ(s.prefs.savedBest.back(), 4) << "losing the focus writes at once";
}

TEST_F(BestScoreSavingTest, TheGameEndWritesTheLastBestAtOnce) {
    MainAreaScene s({kSingle});
    for (int i = 0; i < 64; ++i)
        if ((i / 8 + i % 8) % 2 == 0) s.Fill({i});
    const ShapeData square2 = MakeShape({"##", "##"});
    s.prefs.savedBest.clear();
    s.Drag(0, 0, 1);  // the first best of the game: written at once
    s.Give(0, square2);
    s.Give(1, square2);
    s.Drag(2, 0, 3);  // the second point ends the game: no waiting piece fits
    ASSERT_TRUE(s.refs.noSpace->activeSelf());
    EXPECT_EQ(s.prefs.savedBest, (std::vector<int>{1, 2}));
}
