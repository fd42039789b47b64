// What the screens look like to a player, read from the frames' draw lists: shades and
// the home backdrop over the whole window in any shape, score labels that fit seven
// digits beside the crown, and the game-over panel's score, "New best!" and Home. Pop-ups
// from a clear stay under a panel that opens over them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "../../TestGame.h"
#include "engine/draw.h"
#include "game/home/GameOver.h"
#include "game/record/GameStats.h"
#include "game/record/StatsPanel.h"
#include "game/score/ScoreCompleted.h"

using namespace zel;
using namespace zel::testing;
using zel::testing::MakeShape;

namespace {

// Builds the list for the scene's current screen size. It is a snapshot, so call it again after a
// resize, a tap or more frames.
DrawList Frame(const Scene& scene) {
    DrawList list;
    BuildDrawList(scene, scene.screenWidth(), scene.screenHeight(), list);
    return list;
}

// Returns the first item an object drew of the given kind, or null if it drew none. The kind
// matters because one object can give several items. The pointer leads into the list, so the list
// must outlive it.
const DrawItem* ItemOf(const DrawList& list, const GameObject* source, DrawItem::Kind kind) {
    for (const DrawItem& item : list.items)
        if (item.source == source && item.kind == kind) return &item;
    return nullptr;
}

struct Rect {
    float x0, y0, x1, y1;
};
// Turns a centre and a size into edges: a quad centred at (540, 960) and sized 1080 by 1920 gives
// 0..1080 by 0..1920.
Rect QuadRect(const DrawItem& q) {
    return {q.center.x - q.size.x / 2, q.center.y - q.size.y / 2, q.center.x + q.size.x / 2, q.center.y + q.size.y / 2};
}
// The screen rectangle a label's text covers, with the shipped font's widths.
Rect TextRect(const DrawItem& label) {
    // Width is estimated in ems and scaled by the font size, so the result follows the window's
    // scale along with the label.
    const float w = EstimatedTextEms(label.text, label.bold) * label.fontPixels;
    float x0 = label.center.x - w / 2;
    // The item's centre is that of the label's box, not of its text. Left-aligned text starts at
    // the box's left edge and right-aligned text ends at its right edge, so both need their own
    // x0.
    if (label.align == TextAlign::Left) x0 = label.center.x - label.size.x / 2;
    if (label.align == TextAlign::Right) x0 = label.center.x + label.size.x / 2 - w;
    // The height is taken as 1.2 times the font size around the centre, so a 50-pixel font covers
    // 60 pixels.
    return {x0, label.center.y - label.fontPixels * 0.6f, x0 + w, label.center.y + label.fontPixels * 0.6f};
}

bool Within(const GameObject* o, const GameObject* area) {
    for (; o; o = o->parent())
        if (o == area) return true;
    return false;
}

struct ScreenLooksTest : ::testing::Test {
};

}  // namespace

TEST_F(ScreenLooksTest, ShadesAndTheHomeBackdropCoverTheWholeWindowInAnyShape) {
    // The first size has the 9:16 shape of the design. The wide ones leave room at the sides: at
    // 1920 by 1080 the scale is 0.5625 and the column only 607.5 pixels wide. The tall one leaves
    // room above and below, so a shade of design size would fall short in each direction once.
    struct Screen {
        int w, h;
    } screens[] = {{1080, 1920}, {1920, 1080}, {2560, 1080}, {800, 2400}};
    for (const Screen& sc : screens) {
        SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h));
        MemoryPreferenceStore prefs;
        // A stored best makes the launch choose the main game and not the tutorial, which the Play
        // and pause steps below rely on.
        prefs.SetInt("HighScore", 10);
        TestGame s(OnStore(prefs));
        s.scene->SetScreenSize(sc.w, sc.h);
        // A frame has to run after the resize before the drawn positions are read.
        s.Frames(1);
        // The ASSERT inside returns from this lambda only, so after a failed one the test carries
        // on with the steps below.
        auto covers = [&](const GameObject* shade, const char* what) {
            const DrawList list = Frame(*s.scene);
            const DrawItem* q = ItemOf(list, shade, DrawItem::Quad);
            ASSERT_NE(q, nullptr) << what << " is not drawn";
            const Rect r = QuadRect(*q);
            // Comparing with "at least" lets a quad reach beyond the window; only a gap at an edge
            // fails.
            EXPECT_TRUE(r.x0 <= 0 && r.y0 <= 0 && r.x1 >= sc.w && r.y1 >= sc.h)
                << what << " covers " << r.x0 << ".." << r.x1 << " x " << r.y0 << ".." << r.y1;
            EXPECT_EQ(q->color.a, 1) << what;
        };
        const GameObject* backdrop = s.refs.home->FindChild("Backdrop");
        covers(backdrop, "the home backdrop");
        // The tint checked in covers() is only one of two alphas. The sprite's own colour must be
        // opaque as well, or the board would show through the backdrop.
        EXPECT_EQ(backdrop->GetComponent<Image>()->sprite->color.a, 1) << "the home backdrop is opaque";
        s.Tap("GameManager.Play");
        s.Tap("GameManager.ShowPause");
        covers(s.refs.pause->FindChild("Shade"), "the pause shade");
        // A press beyond the design column, at the window's edge, lands on the shade.
        EXPECT_EQ(s.scene->RaycastPointer({2.f, sc.h / 2.f}), s.refs.pause->FindChild("Shade"));
    }
}

TEST_F(ScreenLooksTest, SevenDigitScoresFitTheirLabelsBesideTheCrown) {
    TestGame s(MainGame({MakeShape({"#"})}));
    s.score().ShowScore(1234567);  // raises the best as a played score would
    s.Frames(90);                  // the counting label has arrived
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        s.scene->SetScreenSize(w, h);
        const DrawList list = Frame(*s.scene);
        const GameObject* topBar = s.refs.topBar;
        const DrawItem* crown = ItemOf(list, topBar->FindChild("Crown"), DrawItem::Quad);
        const DrawItem* best = ItemOf(list, &s.score().highScore->gameObject(), DrawItem::Label);
        const DrawItem* score = ItemOf(list, topBar->FindChild("ScoreManager")->FindChild("Score"), DrawItem::Label);
        ASSERT_TRUE(crown && best && score);
        ASSERT_EQ(best->text, "1,234,567");  // shown the English way
        ASSERT_EQ(score->text, "1,234,567");
        const Rect c = QuadRect(*crown), b = TextRect(*best), t = TextRect(*score);
        const float frameRight = w / 2.f + 540 * std::min(w / 1080.f, h / 1920.f);
        EXPECT_GE(b.x0, c.x1) << "the best score touches the crown";
        EXPECT_LE(b.x1, frameRight) << "the best score is cut at the edge";
        EXPECT_LE(t.x1, c.x0) << "the score runs into the crown";
        EXPECT_GE(best->fontPixels, 0.8f * 50 * std::min(w / 1080.f, h / 1920.f)) << "seven digits still read at near full size";
    }
}

TEST_F(ScreenLooksTest, TheGameOverPanelShowsThisGamesScoreANewBestAndLeadsHome) {
    struct Case {
        int bestBefore, scored;
        bool newBest;
    } cases[] = {{500, 42, false}, {5, 42, true}, {42, 42, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scored) + " against a best of " + std::to_string(c.bestBefore));
        MemoryPreferenceStore prefs;
        prefs.SetInt("HighScore", c.bestBefore);
        TestGame s(OnStore(prefs));
        s.Tap("GameManager.Play");
        ScoreManager::Ins(*s.scene)->AddScore(c.scored);
        // As the ranking panel's close control does after a lost game.
        s.refs.gameOverPanel->SetActive(true);
        GameOver& panel = *s.refs.gameOverPanel->GetComponent<GameOver>();
        panel.SetScore();
        s.Seconds(0.5);
        EXPECT_EQ(panel.gameScore->text, std::to_string(c.scored));
        EXPECT_EQ(panel.bestScore->text, std::to_string(std::max(c.bestBefore, c.scored)));
        bool drawn = false;
        for (const DrawItem& item : Frame(*s.scene).items) drawn = drawn || item.text == "New best!";
        EXPECT_EQ(drawn, c.newBest);
        ASSERT_NE(s.FindButton("GameOver.Replay"), nullptr);
        s.Tap("GameOver.HomeBtn");
        EXPECT_FALSE(s.Shown(s.refs.gameOverPanel));
        EXPECT_TRUE(s.Shown(s.refs.home));
        s.Tap("GameManager.Play");
        EXPECT_EQ(ScoreManager::Ins(*s.scene)->score, 0);
        EXPECT_FALSE(s.Shown(s.refs.home));
    }
}

// A panel that opens while a clear's pop-ups still rise is drawn over them, not under.
TEST_F(ScreenLooksTest, PopUpsFromAClearJustBeforeAPanelOpensStayUnderThePanel) {
    // Climbs the parents from the object itself, so the ancestor counts as being under itself. A
    // null source gives false.
    auto under = [](const GameObject* o, const GameObject* ancestor) {
        for (; o; o = o->parent())
            if (o == ancestor) return true;
        return false;
    };
    // Each case opens its panel in its own way and returns the object, so the checks below are
    // shared.
    struct Case {
        const char* panel;
        std::function<GameObject*(TestGame&)> open;
    } cases[] = {
        {"pause", [](TestGame& s) { s.Tap("GameManager.ShowPause"); return s.refs.pause; }},
        {"game over",
         [](TestGame& s) {
             s.refs.gameOverPanel->SetActive(true);
             return s.refs.gameOverPanel;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        TestGame s(MainGame({MakeShape({"#"})}));
        // Row 3 is full except for column 4, and the single square dropped there completes it. The
        // clear brings up the pop-ups.
        s.FillRow(3, {4});
        s.Give(0, MakeShape({"#"}), 2);
        s.Drag(0, 3, 4);
        // The panel opens right after the drop with no waiting, so that the pop-ups are still on
        // screen.
        GameObject* panel = c.open(s);
        ASSERT_TRUE(s.Shown(panel));
        const DrawList list = Frame(*s.scene);
        int lastPopUp = -1, firstPanel = -1;
        // Items are painted in list order, so a later one covers an earlier one. It is therefore
        // enough that the last pop-up label comes before the first item of the panel.
        for (int i = 0; i < static_cast<int>(list.items.size()); ++i) {
            const GameObject* src = list.items[i].source;
            bool popUp = false;
            // The label may belong to a child of the object with the ScoreCompleted component, so
            // the whole parent chain is searched.
            for (const GameObject* o = src; o; o = o->parent()) popUp = popUp || o->GetComponent<ScoreCompleted>();
            if (popUp && list.items[i].kind == DrawItem::Label) lastPopUp = i;
            if (firstPanel < 0 && under(src, panel)) firstPanel = i;
        }
        // Without this check a clear with no pop-ups would leave -1, which is less than any index,
        // and the comparison below would pass with nothing tested.
        ASSERT_GE(lastPopUp, 0) << "the clear shows its points";
        ASSERT_GE(firstPanel, 0);
        EXPECT_LT(lastPopUp, firstPanel) << "a pop-up is drawn over the panel";
    }
}

// A panel opened from home either hides a home control or leaves it whole: none shows a
// sliver of itself below or beside the panel's edge.
TEST_F(ScreenLooksTest, PanelsOpenedFromHomeCoverHomeControlsWhollyOrNotAtAll) {
    const char* opens[] = {"GameManager.ShowRankPanel", "StatsPanel.ShowStats", "SettingsPanel.ShowSettings"};
    for (const bool wide : {false, true})
    for (const bool kept : {false, true})  // with a game kept, home also shows Continue
    for (const char* open : opens) {
        SCOPED_TRACE(std::string(open) + (wide ? ", wide window" : "") + (kept ? ", a game to continue" : ""));
        MemoryPreferenceStore prefs;
        prefs.SetInt("HighScore", 120);
        TestGame s(OnStore(prefs));
        if (wide) {
            s.scene->SetScreenSize(1920, 1080);
            s.Frames(1);
        }
        if (kept) {
            s.Tap("GameManager.Play");
            s.Give(0, MakeShape({"#"}));
            s.Drag(0, 4, 4);
            s.Tap("GameManager.ShowPause");
            s.Tap("GameManager.HomeBtn");
            ASSERT_TRUE(s.Shown(s.gm().continueBtn));
        }
        ASSERT_TRUE(s.Shown(s.refs.home));
        std::vector<GameObject*> controls;
        for (auto& child : s.refs.home->children())
            if (child->activeInHierarchy() && child->GetComponent<Button>()) controls.push_back(child.get());
        ASSERT_GT(controls.size(), 5u);
        s.Tap(open);
        s.Seconds(0.5);
        const DrawList list = Frame(*s.scene);
        const DrawItem* panel = nullptr;
        for (const DrawItem& item : list.items)
            if (item.kind == DrawItem::Quad && item.source && item.source->name == "Panel" &&
                item.source->activeInHierarchy())
                panel = &item;
        ASSERT_NE(panel, nullptr);
        const Rect p = QuadRect(*panel);
        for (GameObject* control : controls) {
            const DrawItem* q = ItemOf(list, control, DrawItem::Quad);
            if (!q) continue;
            const Rect r = QuadRect(*q);
            const bool inside = r.x0 >= p.x0 && r.x1 <= p.x1 && r.y0 >= p.y0 && r.y1 <= p.y1;
            const bool apart = r.x1 <= p.x0 || r.x0 >= p.x1 || r.y1 <= p.y0 || r.y0 >= p.y1;
            EXPECT_TRUE(inside || apart) << control->name << " at " << r.x0 << ".." << r.x1 << " x " << r.y0 << ".."
                                         << r.y1 << " sticks out of the panel at " << p.x0 << ".." << p.x1 << " x "
                                         << p.y0 << ".." << p.y1;
        }
    }
}

// The ranking panel opened to browse has no score row: the tables come up under the
// Daily tab and the panel ends under them, with no empty band where the row would be
// (its place over home is the test above's).
// After a lost game the row is back, and so is the panel's layout around it, whether or
// not the panel was opened from home before.
TEST_F(ScreenLooksTest, TheRankingPanelClosesUpWithoutTheScoreRow) {
    const char* parts[] = {"Panel", "DailyTab", "TodayButton", "CloseButton", "LeaderBoard", "NameField", "ReplayButton"};
    auto shown = [&](TestGame& s) {
        s.Seconds(0.5);
        std::map<std::string, Rect> at;
        const DrawList list = Frame(*s.scene);
        for (const DrawItem& item : list.items)
            if (item.kind == DrawItem::Quad && item.source && Within(item.source, s.refs.ranking))
                for (const char* part : parts)
                    if (item.source->name == part) at[part] = QuadRect(item);
        return at;
    };
    auto lose = [&](TestGame& s) {
        s.Tap("GameManager.Play");
        s.refs.noSpace->SetActive(true);
        s.Seconds(2.5);
        EXPECT_TRUE(s.Shown(s.refs.inputRanking));
        return shown(s);
    };
    auto same = [](const std::map<std::string, Rect>& a, const std::map<std::string, Rect>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (auto& [name, r] : a) {
            const Rect& o = b.at(name);
            EXPECT_TRUE(std::fabs(r.x0 - o.x0) < 0.01f && std::fabs(r.y0 - o.y0) < 0.01f &&
                        std::fabs(r.x1 - o.x1) < 0.01f && std::fabs(r.y1 - o.y1) < 0.01f)
                << name << " moved: " << r.y0 << ".." << r.y1 << " against " << o.y0 << ".." << o.y1;
        }
    };
    MemoryPreferenceStore prefs;
    prefs.SetInt("HighScore", 120);
    std::map<std::string, Rect> afterGame;
    {
        TestGame first(OnStore(prefs));
        afterGame = lose(first);
    }
    ASSERT_EQ(afterGame.size(), std::size(parts));
    // After a lost game the name entry stands above the table.
    EXPECT_LT(afterGame["NameField"].y1, afterGame["LeaderBoard"].y0);

    TestGame s(OnStore(prefs));
    s.Tap("GameManager.ShowRankPanel");
    std::map<std::string, Rect> browsing = shown(s);
    ASSERT_EQ(browsing.count("NameField") + browsing.count("ReplayButton"), 0u);
    const Rect panel = browsing["Panel"], table = browsing["LeaderBoard"], daily = browsing["DailyTab"];
    const float height = panel.y1 - panel.y0;
    EXPECT_LT(height, afterGame["Panel"].y1 - afterGame["Panel"].y0);
    EXPECT_GT(table.y0, daily.y1) << "the table starts under the Daily tab";
    EXPECT_LT(table.y0 - daily.y1, 0.04f * height) << "and close under it";
    EXPECT_GT(panel.y1, table.y1);
    EXPECT_LT(panel.y1 - table.y1, 0.06f * height) << "the panel ends close under the table";
    EXPECT_LT(browsing["TodayButton"].y0 - table.y0, 0.04f * height) << "the period tabs head the table";
    for (auto& [name, r] : browsing)
        EXPECT_TRUE(r.y0 >= panel.y0 && r.y1 <= panel.y1) << name << " inside the panel";
    // It ends where the panel ends after a game.
    EXPECT_NEAR(panel.y1, afterGame["Panel"].y1, 0.5f);

    s.Tap("GameManager.CloseRankPanel");
    same(lose(s), afterGame);
    s.Tap("GameManager.CloseRankPanel");
    s.Tap("GameOver.HomeBtn");
    s.Tap("GameManager.ShowRankPanel");
    same(shown(s), browsing);
}

// The statistics panel writes its figures as the score label does, counts its games in
// words that agree with the number, and puts a scale on its chart.
TEST_F(ScreenLooksTest, StatisticsWriteFiguresAsTheScoreDoesAndLabelTheirChart) {
    for (const int games : {1, 3}) {
        SCOPED_TRACE(games);
        MemoryPreferenceStore prefs;
        GameStats figures;
        for (int i = 0; i < games; ++i) figures.Add(i == 0 ? 2620 : 300, 2, 5);
        figures.Save(prefs);
        prefs.SetInt("HighScore", 2620);
        TestGame s(OnStore(prefs));
        s.Tap("StatsPanel.ShowStats");
        const StatsPanel& panel = *s.refs.statsPanel;
        EXPECT_EQ(panel.best->text, "2620");
        EXPECT_EQ(panel.chartTop->text, "2620");
        EXPECT_EQ(panel.chartBase->text, "0");
        EXPECT_EQ(panel.chartNote->text.rfind(games == 1 ? "Last 1 game," : "Last 3 games,", 0), 0u) << panel.chartNote->text;
    }
}

// A button's words stay on the button: a long label (the new-game question's "Keep
// playing", a settings switch with its state) is drawn smaller rather than spilling over
// the button's rounded ends, in a tall and in a wide window.
TEST_F(ScreenLooksTest, ButtonLabelsStayOnTheirButtons) {
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        MemoryPreferenceStore prefs;
        prefs.SetInt("HighScore", 5);
        TestGame s(OnStore(prefs));
        s.scene->SetScreenSize(w, h);
        s.Frames(1);
        auto check = [&](const char* screen) {
            SCOPED_TRACE(screen);
            s.Seconds(0.5);
            const DrawList list = Frame(*s.scene);
            int labels = 0;
            for (const DrawItem& item : list.items) {
                if (item.kind != DrawItem::Label || !item.source || !item.source->parent()) continue;
                const GameObject* button = item.source->parent();
                if (!button->GetComponent<Button>()) continue;
                const DrawItem* q = ItemOf(list, button, DrawItem::Quad);
                if (!q) continue;
                ++labels;
                const Rect t = TextRect(item), b = QuadRect(*q);
                EXPECT_TRUE(t.x0 >= b.x0 && t.x1 <= b.x1)
                    << button->name << ": \"" << item.text << "\" covers " << t.x0 << ".." << t.x1
                    << " on a button at " << b.x0 << ".." << b.x1;
            }
            EXPECT_GT(labels, 1);
        };
        check("home");
        s.Tap("SettingsPanel.ShowSettings");
        check("settings");
        s.Tap("SettingsPanel.CloseSettings");
        s.Tap("GameManager.ShowRankPanel");
        check("ranking");
        s.Tap("GameManager.CloseRankPanel");
        s.Tap("GameManager.Play");
        s.Give(0, MakeShape({"#"}));
        s.Drag(0, 4, 4);
        s.Tap("GameManager.ShowPause");
        check("pause");
        s.Tap("GameManager.Repaly");
        ASSERT_TRUE(s.Shown(s.refs.newGameAsk));
        check("the new-game question from the pause panel");
        s.Tap("NewGameAsk.KeepGame");
        s.Tap("GameManager.HomeBtn");
        s.Tap("GameManager.Play");
        ASSERT_TRUE(s.Shown(s.refs.newGameAsk));
        check("the new-game question from home");
    }
}
