// The focus ring on every screen: the arrow keys reach each control a press could reach,
// the ring is drawn around the focused one, Enter presses it, and a control covered by a
// panel is never focused.
#include <set>
#include <string>
#include <vector>

#include "../../TestGame.h"
#include "engine/ui.h"
#include "game/access/Controls.h"
#include "game/access/FocusRing.h"
#include "game/access/ReaderCues.h"
#include "game/home/GameManager.h"
#include "game/home/SettingsPanel.h"

using namespace zel;
using namespace zel::testing;

namespace {

struct Screen {
    const char* name;
    void (*open)(TestGame&);
    std::vector<std::string> mustInclude;  // controls the player must be able to reach
    std::vector<std::string> mustNotInclude;  // controls under the panel
};

// A player who has played before: the game opens on home, not on the tutorial.
TestGame::Options WithABest() {
    TestGame::Options o;
    o.storedBest = 5;
    return o;
}

std::set<std::string> ReachableNames(TestGame& g) {
    std::set<std::string> names;
    for (const Control& c : ReachableControls(*g.scene, *g.refs.canvas, *g.refs.uiCamera)) names.insert(ControlName(c));
    return names;
}

const std::vector<Screen> kScreens = {
    {"home", [](TestGame&) {},
     {"GameManager.Play", "GameManager.ShowRankPanel", "Rate.OpenAppOnGooglePlay", "GameManager.OffMusicHome",
      "GameManager.OffSoundHome", "SettingsPanel.ShowSettings"},
     {"GameManager.ShowPause"}},
    {"board",
     [](TestGame& g) {
         g.refs.gameManager->Play();
         g.Frames(2);
     },
     {"GameManager.ShowPause"},
     {"GameManager.Play"}},
    {"pause",
     [](TestGame& g) {
         g.refs.gameManager->Play();
         g.refs.gameManager->ShowPause();
         g.Frames(2);
     },
     {"GameManager.ExitPause", "GameManager.Repaly", "GameManager.HomeBtn", "GameManager.OffMusic",
      "GameManager.OffSound", "SettingsPanel.ShowSettings"},
     {"GameManager.ShowPause"}},
    {"ranking",
     [](TestGame& g) {
         g.refs.gameManager->ShowRankPanel();
         g.Frames(2);
     },
     {"GameManager.CloseRankPanel"},
     {"GameManager.Play"}},
    {"game over",
     [](TestGame& g) {
         g.refs.gameManager->Play();
         g.refs.gameOverPanel->SetActive(true);
         g.Frames(2);
     },
     {"GameOver.Replay"},
     {"GameManager.ShowPause"}},
    {"settings over pause",
     [](TestGame& g) {
         g.refs.gameManager->Play();
         g.refs.gameManager->ShowPause();
         g.refs.settingsPanel->ShowSettings();
         g.Frames(2);
     },
     {"SettingsPanel.TogglePatterns", "SettingsPanel.ToggleContrast", "SettingsPanel.ToggleMotion", "SettingsPanel.ToggleCues",
      "SettingsPanel.CloseSettings"},
     {"GameManager.ExitPause", "SettingsPanel.ShowSettings"}},
};

}  // namespace

TEST(FocusRingTest, ArrowKeysReachEveryControlOfEachScreen) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        TestGame g(WithABest());
        screen.open(g);
        const std::set<std::string> all = ReachableNames(g);
        for (const auto& name : screen.mustInclude) EXPECT_TRUE(all.count(name)) << "expected " << name << " reachable";
        for (const auto& name : screen.mustNotInclude) EXPECT_FALSE(all.count(name)) << name << " lies under the screen";

        // From the screen's main control, the arrows reach every control through its
        // neighbours: walk the arrows breadth first, each path replayed from the start.
        const Key arrows[] = {Key::Right, Key::Down, Key::Left, Key::Up};
        auto walk = [&](const std::vector<Key>& path) {
            g.refs.focusRing->OnPointerPressed();  // start again from no focus
            g.PressKey(Key::Down);                 // the first key shows the main control
            for (Key k : path) g.PressKey(k);
            return g.refs.focusRing->focusedName();
        };
        std::set<std::string> seen{walk({})};
        std::vector<std::vector<Key>> frontier{{}};
        while (!frontier.empty()) {
            std::vector<std::vector<Key>> next;
            for (const auto& path : frontier)
                for (Key k : arrows) {
                    std::vector<Key> longer = path;
                    longer.push_back(k);
                    const std::string f = walk(longer);
                    ASSERT_FALSE(f.empty()) << "the ring lost its control";
                    if (seen.insert(f).second) next.push_back(longer);
                }
            frontier = std::move(next);
        }
        EXPECT_EQ(seen, all);
    }
}

TEST(FocusRingTest, TheFirstKeyFindsEachScreensMainControl) {
    const struct {
        const char* screen;
        void (*open)(TestGame&);
        const char* main;
    } cases[] = {
        {"home", [](TestGame&) {}, "GameManager.Play"},
        {"pause", [](TestGame& g) { g.refs.gameManager->Play(), g.refs.gameManager->ShowPause(); }, "GameManager.ExitPause"},
        {"settings", [](TestGame& g) { g.refs.settingsPanel->ShowSettings(); }, "SettingsPanel.TogglePatterns"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        TestGame g(WithABest());
        c.open(g);
        g.Frames(1);
        g.PressKey(Key::Return);
        EXPECT_EQ(g.refs.focusRing->focusedName(), c.main);
    }
}

TEST(FocusRingTest, RingIsDrawnAroundTheFocusedControlAndEnterPressesIt) {
    TestGame g(WithABest());
    GameObject* ring = g.refs.focusRing->ring;
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->activeInHierarchy()) << "no ring before a key is pressed";

    g.PressKey(Key::Down);
    ASSERT_EQ(g.refs.focusRing->focusedName(), "GameManager.Play");
    ASSERT_TRUE(ring->activeInHierarchy());
    const Vec2 ringCentre = ScreenCentreOf(*ring, *g.refs.uiCamera, 1080, 1920);
    Button* play = ReachableButton(*g.scene, *g.refs.canvas, *g.refs.uiCamera, "GameManager.Play");
    ASSERT_NE(play, nullptr);
    const Vec2 playCentre = ScreenCentreOf(play->gameObject(), *g.refs.uiCamera, 1080, 1920);
    EXPECT_NEAR(ringCentre.x, playCentre.x, 1);
    EXPECT_NEAR(ringCentre.y, playCentre.y, 1);
    EXPECT_GT(ring->RectSize().x, play->gameObject().RectSize().x) << "the ring goes round the control";

    g.PressKey(Key::Return);
    EXPECT_FALSE(g.refs.home->activeSelf()) << "Enter pressed Play";
    EXPECT_TRUE(g.refs.focusRing->focusedName().empty()) << "the pressed control went away with its screen";
    EXPECT_FALSE(ring->activeInHierarchy());

    // The pointer takes over from the keys: a press anywhere hides the ring.
    g.PressKey(Key::Up);
    EXPECT_EQ(g.refs.focusRing->focusedName(), "GameManager.ShowPause");
    g.scene->PushPointer(PointerPhase::Down, {540, 100});
    g.scene->PushPointer(PointerPhase::Up, {540, 100});
    g.Frames(1);
    EXPECT_TRUE(g.refs.focusRing->focusedName().empty());
}

TEST(FocusRingTest, KeysThatTypeAreTheNameFieldsWhileItHasTheFocus) {
    TestGame g(WithABest());
    g.refs.gameManager->Play();
    g.refs.ranking->SetActive(true);
    g.refs.inputRanking->SetActive(true);
    g.Frames(1);
    // The ring goes to the name field; Enter gives it the typing focus.
    for (int k = 0; k < 8 && g.refs.focusRing->focusedName() != "NameField"; ++k) g.PressKey(Key::Down);
    ASSERT_EQ(g.refs.focusRing->focusedName(), "NameField");
    g.PressKey(Key::Return);
    ASSERT_NE(g.scene->focusedField(), nullptr);
    // The ring moves on to the close control while the field keeps the typing.
    for (int k = 0; k < 8 && g.refs.focusRing->focusedName() != "GameManager.CloseRankPanel"; ++k) g.PressKey(Key::Up);
    ASSERT_EQ(g.refs.focusRing->focusedName(), "GameManager.CloseRankPanel");
    ASSERT_NE(g.scene->focusedField(), nullptr);
    // Space would press the close control and P would pause: both are typing now.
    for (Key k : {Key::Space, Key::P, Key::Num1}) {
        g.PressKey(k);
        EXPECT_TRUE(g.refs.ranking->activeSelf()) << KeyName(k);
        EXPECT_FALSE(g.refs.pause->activeSelf()) << KeyName(k);
    }
    // Enter does not type: it presses the control under the ring.
    g.PressKey(Key::Return);
    EXPECT_FALSE(g.refs.ranking->activeSelf());
}

// Escape closes what is in front, one panel at a time, and on the board opens the pause.
TEST(FocusRingTest, EscapeClosesThePanelInFront) {
    TestGame g(WithABest());
    for (const char* open : {"GameManager.ShowRankPanel", "StatsPanel.ShowStats", "SettingsPanel.ShowSettings"}) {
        SCOPED_TRACE(open);
        g.Tap(open);
        ASSERT_EQ(ReachableButton(*g.scene, *g.refs.canvas, *g.refs.uiCamera, "GameManager.Play"), nullptr);
        g.PressKey(Key::Escape);
        EXPECT_NE(ReachableButton(*g.scene, *g.refs.canvas, *g.refs.uiCamera, "GameManager.Play"), nullptr)
            << "home is not in front again";
    }
    g.Tap("GameManager.Play");
    g.PressKey(Key::Escape);
    ASSERT_TRUE(g.refs.pause->activeSelf()) << "Escape on the board opens the pause panel";
    g.refs.settingsPanel->ShowSettings();
    g.Frames(1);
    g.PressKey(Key::Escape);
    EXPECT_TRUE(g.refs.pause->activeSelf()) << "only the settings panel in front closes";
    EXPECT_NE(ReachableButton(*g.scene, *g.refs.canvas, *g.refs.uiCamera, "GameManager.ExitPause"), nullptr);
    g.PressKey(Key::Escape);
    EXPECT_FALSE(g.refs.pause->activeSelf());
}

// On the ranking panel after a lost game the arrows go where the layout shows: along the
// name row and the period tabs, up and down between them, and nowhere past the edge.
TEST(FocusRingTest, ArrowsOnTheRankingPanelFollowItsLayout) {
    TestGame g(WithABest());
    g.refs.gameManager->Play();
    g.refs.ranking->SetActive(true);
    g.refs.inputRanking->SetActive(true);
    g.Frames(1);
    // The keys that bring the ring from the panel's main control to `name`.
    auto pathTo = [&](const std::string& name) {
        auto walk = [&](const std::vector<Key>& path) {
            g.refs.focusRing->OnPointerPressed();
            g.PressKey(Key::Down);
            for (Key k : path) g.PressKey(k);
            return g.refs.focusRing->focusedName();
        };
        std::vector<std::vector<Key>> frontier{{}};
        std::set<std::string> seen{walk({})};
        if (walk({}) == name) return std::vector<Key>{};
        while (!frontier.empty()) {
            std::vector<std::vector<Key>> next;
            for (const auto& p : frontier)
                for (Key k : {Key::Right, Key::Down, Key::Left, Key::Up}) {
                    auto longer = p;
                    longer.push_back(k);
                    const std::string f = walk(longer);
                    if (f == name) return longer;
                    if (seen.insert(f).second) next.push_back(longer);
                }
            frontier = std::move(next);
        }
        ADD_FAILURE() << name << " cannot be reached";
        return std::vector<Key>{};
    };
    const struct {
        const char* from;
        Key key;
        const char* to;
    } cases[] = {
        {"NameField", Key::Right, "LeaderBoardCtrl.PutHighScore"},
        {"LeaderBoardCtrl.PutHighScore", Key::Left, "NameField"},
        {"LeaderBoardCtrl.PutHighScore", Key::Down, "LeaderBoardCtrl.AllTime"},
        {"LeaderBoardCtrl.Day", Key::Right, "LeaderBoardCtrl.Week"},
        {"LeaderBoardCtrl.Month", Key::Left, "LeaderBoardCtrl.Week"},
        {"LeaderBoardCtrl.Week", Key::Up, "NameField"},
        {"LeaderBoardCtrl.Month", Key::Down, "GameManager.Replay"},
        {"LeaderBoardCtrl.Day", Key::Left, "LeaderBoardCtrl.Day"},
        {"GameManager.Replay", Key::Down, "GameManager.Replay"},
    };
    for (const auto& c : cases) {
        const std::vector<Key> path = pathTo(c.from);
        g.refs.focusRing->OnPointerPressed();
        g.PressKey(Key::Down);
        for (Key k : path) g.PressKey(k);
        ASSERT_EQ(g.refs.focusRing->focusedName(), c.from);
        g.PressKey(c.key);
        EXPECT_EQ(g.refs.focusRing->focusedName(), c.to) << c.from << " " << KeyName(c.key);
    }
}

// What the reader says a control is, in the player's language: a label's words as shown,
// and an icon button's name.
TEST(FocusRingTest, TheReaderNamesEachControlAsShownInThePlayersLanguage) {
    MemoryPreferenceStore prefs;
    prefs.SetInt("HighScore", 5);
    prefs.SetString("zellora_look", R"({"language":"ja"})");
    TestGame g(OnStore(prefs));
    ASSERT_EQ(g.scene->language().code(), "ja");
    std::set<std::string> labels;
    for (const ReaderCues::ControlEntry& c : g.refs.readerCues->Controls()) labels.insert(c.words.label);
    for (const char* shown : {"プレイ", "ランキング", "設定"}) EXPECT_TRUE(labels.count(shown)) << shown;
    EXPECT_FALSE(labels.count("Play")) << "no English left";
    EXPECT_FALSE(labels.count("Settings")) << "no English left";

    // A settings switch tells its state whatever the language says it in.
    g.Tap("SettingsPanel.ShowSettings");
    g.Tap("SettingsPanel.ToggleContrast");
    const auto contrast = [&] {
        for (const ReaderCues::ControlEntry& c : g.refs.readerCues->Controls())
            if (c.object == &g.refs.settingsPanel->contrastButton->gameObject()) return c.words;
        return ControlWords{};
    };
    EXPECT_EQ(contrast().label, "ハイコントラスト：オン");
    EXPECT_EQ(contrast().on, 1);
    g.Tap("SettingsPanel.ToggleContrast");
    EXPECT_EQ(contrast().on, 0);
}
