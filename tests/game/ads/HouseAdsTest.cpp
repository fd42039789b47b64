// The house ads in the whole game scene, seen as a player sees them: the banner strip below
// the tray and every control, the interstitial card over the game until its close control,
// the rewarded card's countdown and reward, and each fill setting's path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../TestGame.h"
#include "game/ads/HouseAds.h"
#include "game/common/Notice.h"
#include "game/config/AdmobManager.h"
#include "game/home/GameManager.h"

using namespace zel;

namespace {

struct Rect {
    float x0, y0, x1, y1;  // screen pixels, y down
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The whole game with house ads served as `fill` says, straight into the main game's
// home screen (a best score of 1).
struct AdGame {
    std::unique_ptr<zel::testing::TestGame> game;
    Log& log;
    Scene* scene;
    GameSceneRefs& refs;
    const GameArt& art;

    static zel::testing::TestGame::Options With(const std::string& fill) {
        zel::testing::TestGame::Options o;
        o.deployment.adBannerUnitId = "ca-app-pub-1111111111111111/1111111111";
        o.deployment.adInterstitialUnitId = "ca-app-pub-1111111111111111/2222222222";
        o.deployment.adRewardedUnitId = "ca-app-pub-1111111111111111/3333333333";
        o.deployment.adFill = fill;
        o.storedBest = 1;
        o.startFrames = 5;  // the SDK starts, the banner and the first interstitial load
        return o;
    }
    explicit AdGame(const std::string& fill)
        : game(std::make_unique<zel::testing::TestGame>(With(fill))),
          log(game->log),
          scene(game->scene.get()),
          refs(game->refs),
          art(game->art) {}
    void Frames(int n) { game->Frames(n); }
    void Seconds(double s) { game->Seconds(s); }
    HouseAds& ads() const { return *refs.houseAds; }
    AdmobManager& admob() const { return *AdmobManager::instance(*game->scene); }

    Rect ScreenRect(const GameObject& o) const {
        float x0, y0, x1, y1;
        o.LocalRect(x0, y0, x1, y1);
        const Affine2 m = o.WorldMatrix();
        const Vec2 a = m.Apply({x0, y0}), b = m.Apply({x1, y1});
        const int w = scene->screenWidth(), h = scene->screenHeight();
        const Vec2 sa = refs.uiCamera->WorldToScreen({a.x, a.y, 0}, w, h);
        const Vec2 sb = refs.uiCamera->WorldToScreen({b.x, b.y, 0}, w, h);
        return {std::min(sa.x, sb.x), std::min(sa.y, sb.y), std::max(sa.x, sb.x), std::max(sa.y, sb.y)};
    }
    void Tap(const GameObject& o) {
        const Rect r = ScreenRect(o);
        const Vec2 c{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
        scene->PushPointer(PointerPhase::Down, c);
        Frames(1);
        scene->PushPointer(PointerPhase::Up, c);
        Frames(1);
    }
    // The shown card's close control, found as a player would: the visible button bound to it.
    GameObject* CloseControl() const {
        GameObject* found = nullptr;
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* b = o.GetComponent<Button>(); b && b->operation == "HouseAds.CloseAd") found = &o;
            for (auto& ch : o.children()) walk(*ch);
        };
        walk(*refs.adsCanvas);
        return found;
    }
    bool Logged(const std::string& text) const {
        for (auto& l : log.lines())
            if (l.text == text) return true;
        return false;
    }
};

void ForEachObject(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (auto& ch : o.children()) ForEachObject(*ch, fn);
}

}  // namespace

TEST(HouseAds, TheBannerStripLiesBelowTheTrayAndEveryControl) {
    AdGame g("always");
    ASSERT_EQ(g.ads().BannerState(), "shown");
    ASSERT_TRUE(g.ads().bannerStrip->activeInHierarchy());
    const Rect strip = g.ScreenRect(*g.ads().bannerStrip);
    EXPECT_EQ(strip.y1, 1920) << "along the bottom edge";
    EXPECT_EQ(strip.x1 - strip.x0, 1080) << "the screen's width";

    // The tallest pieces the tray can hold, in every slot.
    const ShapeData tall = [] {
        ShapeData d;
        d.rows = 5, d.columns = 1;
        for (int r = 0; r < 5; ++r) d.board.push_back(ShapeData::Row{{true}});
        return d;
    }();
    for (auto* piece : g.refs.shapeStorage->shapeList) {
        piece->RequesNewShape(tall, g.art.Palette(0));
        for (GameObject* sq : piece->squares())
            EXPECT_FALSE(g.ScreenRect(*sq).Overlaps(strip)) << "a tray square reaches the banner";
    }
    // Every control of every screen and panel, shown or not.
    int controls = 0;
    ForEachObject(*g.refs.canvas, [&](GameObject& o) {
        if (!o.GetComponent<Button>() && !o.GetComponent<InputField>()) return;
        ++controls;
        EXPECT_FALSE(g.ScreenRect(o).Overlaps(strip)) << o.name << " lies under the banner";
    });
    EXPECT_GT(controls, 10);

    // In a window of another shape the strip still runs along the whole bottom edge.
    g.scene->SetScreenSize(1600, 900);
    g.Frames(1);
    const Rect wide = g.ScreenRect(*g.ads().bannerStrip);
    EXPECT_NEAR(wide.x0, 0, 0.5f);
    EXPECT_NEAR(wide.x1, 1600, 0.5f);
    EXPECT_NEAR(wide.y1, 900, 0.5f);
}

// The strip is drawn where the camera stands at the end of the frame: on every frame of a
// combo's shake it still meets the window's bottom edge and both sides.
TEST(HouseAds, TheBannerStripStaysOnTheWindowEdgesWhileTheCameraShakes) {
    AdGame g("always");
    ASSERT_NE(g.refs.cameraShake, nullptr);
    g.refs.cameraShake->StartCoroutine(g.refs.cameraShake->Shake(0.4f, 3));
    int moved = 0;
    for (int frame = 0; frame < 10; ++frame) {
        g.Frames(1);
        if (g.refs.camera->transform.localPosition.x != 0) ++moved;
        const Rect strip = g.ScreenRect(*g.ads().bannerStrip);
        EXPECT_NEAR(strip.x0, 0, 0.5f) << "frame " << frame;
        EXPECT_NEAR(strip.x1, 1080, 0.5f) << "frame " << frame;
        EXPECT_NEAR(strip.y1, 1920, 0.5f) << "frame " << frame;
    }
    EXPECT_GT(moved, 5) << "the camera did shake";
}

TEST(HouseAds, TheInterstitialCardCoversTheGameUntilItsCloseControlIsPressed) {
    AdGame g("always");
    ASSERT_EQ(g.ads().InterstitialState(), "loaded");
    g.admob().CheckShowInterAd();
    g.Frames(1);
    EXPECT_EQ(g.ads().InterstitialState(), "loaded") << "the first lost game shows nothing";
    g.admob().CheckShowInterAd();
    g.Frames(1);
    ASSERT_EQ(g.ads().InterstitialState(), "shown");
    EXPECT_TRUE(g.ads().interstitialCard->activeInHierarchy());

    // The card keeps presses off the game: the Play button under it does nothing; the
    // press is on the card, which opens what it advertises, the leaderboard.
    GameObject* play = g.refs.home->FindChild("PlayButton");
    ASSERT_NE(play, nullptr);
    g.Tap(*play);
    EXPECT_TRUE(g.refs.home->activeSelf());
    EXPECT_FALSE(g.ads().interstitialCard->activeInHierarchy());
    EXPECT_TRUE(g.refs.ranking->activeSelf()) << "the card did not open the leaderboard";
    g.refs.gameManager->CloseRankPanel();
    g.Frames(3);
    g.admob().CheckShowInterAd();
    g.admob().CheckShowInterAd();
    g.Frames(1);
    ASSERT_EQ(g.ads().InterstitialState(), "shown");

    GameObject* close = g.CloseControl();
    ASSERT_NE(close, nullptr);
    g.Tap(*close);
    EXPECT_FALSE(g.ads().interstitialCard->activeInHierarchy());
    g.Frames(3);
    EXPECT_TRUE(g.Logged("Interstitial ad full screen content closed."));
    EXPECT_EQ(g.ads().InterstitialState(), "loaded") << "the next one loads at once";
    g.Tap(*play);
    EXPECT_FALSE(g.refs.home->activeSelf()) << "the game takes presses again";

    // From the keyboard: Escape closes the card.
    g.admob().CheckShowInterAd();
    g.admob().CheckShowInterAd();
    ASSERT_EQ(g.ads().InterstitialState(), "shown");
    g.game->PressKey(Key::Escape);
    EXPECT_FALSE(g.ads().interstitialCard->activeInHierarchy());
    EXPECT_FALSE(g.refs.pause->activeSelf()) << "the key closed the card, nothing beneath it";
}

TEST(HouseAds, TheRewardedCardCountsDownBeforeItsRewardAndClosingEarlyGivesNone) {
    AdGame g("always");
    const std::string rewardLine = "Rewarded ad rewarded the user. Type: star, amount: 1.";
    g.admob().ShowRewardedAd();
    EXPECT_EQ(g.ads().RewardedState(), "loading");
    g.Frames(3);
    ASSERT_EQ(g.ads().RewardedState(), "loaded");

    // Closed before the countdown ends: no reward, and the next one loads.
    g.admob().ShowRewardedAd();
    ASSERT_EQ(g.ads().RewardedState(), "shown");
    g.Seconds(1);
    g.Tap(*g.CloseControl());
    g.Seconds(6);
    EXPECT_FALSE(g.Logged(rewardLine));
    EXPECT_EQ(g.ads().RewardedState(), "loaded");

    g.admob().ShowRewardedAd();
    EXPECT_EQ(g.ads().rewardedCountdown->text, "Reward in 5");
    g.Seconds(2.5);
    EXPECT_EQ(g.ads().rewardedCountdown->text, "Reward in 3");
    g.Seconds(3);
    EXPECT_EQ(g.ads().rewardedCountdown->text, "Reward earned!");
    EXPECT_TRUE(g.Logged(rewardLine));
    EXPECT_TRUE(g.ads().rewardedCard->activeInHierarchy()) << "the card stays until it is closed";
    g.Tap(*g.CloseControl());
    EXPECT_FALSE(g.ads().rewardedCard->activeInHierarchy());
    EXPECT_TRUE(g.Logged("Rewarded Ad full screen content closed."));
}

TEST(HouseAds, EachFillSettingTakesItsPath) {
    struct Case {
        const char* fill;
        const char* banner;
        const char* afterSecondLoss;  // the interstitial's state
        const char* line;             // a line the second lost game leads to
    } cases[] = {
        {"always", "shown", "shown", "Showing interstitial ad."},
        {"never", "failed", "failed", "Interstitial ad is not ready yet."},
        {"failsToOpen", "shown", "none",
         "Interstitial ad failed to open full screen content with error : The house ad could not open its full-screen "
         "card."},
    };
    for (const Case& c : cases) {
        AdGame g(c.fill);
        EXPECT_EQ(g.ads().BannerState(), c.banner) << c.fill;
        EXPECT_EQ(g.ads().bannerStrip->activeSelf(), std::string(c.banner) == "shown") << c.fill;
        g.admob().CheckShowInterAd();
        g.admob().CheckShowInterAd();
        g.Frames(3);
        EXPECT_EQ(g.ads().InterstitialState(), c.afterSecondLoss) << c.fill;
        EXPECT_TRUE(g.Logged(c.line)) << c.fill;
        EXPECT_EQ(g.ads().interstitialCard->activeSelf(), std::string(c.afterSecondLoss) == "shown") << c.fill;
    }
    AdGame never("never");
    EXPECT_TRUE(never.Logged("Banner view failed to load an ad with error : No fill."));
}

// The house ads open what they advertise: the strip's leaderboard slide the ranking panel,
// its rate slide and the rewarded card the store page; when the store page cannot be
// opened the player is told so.
TEST(HouseAds, PressingAnAdOpensWhatItAdvertises) {
    AdGame g("always");
    ASSERT_EQ(g.ads().BannerState(), "shown");
    ASSERT_EQ(g.ads().bannerText->text, "Climb the weekly leaderboard");
    g.Tap(*g.ads().bannerStrip);
    EXPECT_TRUE(g.refs.ranking->activeSelf()) << "the leaderboard slide opens the ranking panel";
    g.refs.gameManager->CloseRankPanel();

    g.Seconds(g.ads().slideSeconds + 0.1);
    ASSERT_EQ(g.ads().bannerText->text, "Enjoying Zellora? Rate it!");
    g.Tap(*g.ads().bannerStrip);
    ASSERT_EQ(g.game->url.opened.size(), 1u);
    EXPECT_NE(g.game->url.opened[0].find(g.game->deployment.appIdentifier), std::string::npos);
    EXPECT_FALSE(g.refs.notice->shown());

    g.game->url.opens = false;  // no browser on this machine
    g.admob().ShowRewardedAd();
    g.Frames(2);
    g.admob().ShowRewardedAd();
    g.Frames(1);
    ASSERT_EQ(g.ads().RewardedState(), "shown");
    g.Tap(*g.ads().rewardedCard->FindChild("Panel")->FindChild("Picture"));
    EXPECT_EQ(g.game->url.opened.size(), 2u);
    EXPECT_FALSE(g.ads().rewardedCard->activeInHierarchy());
    EXPECT_TRUE(g.refs.notice->shown());
    EXPECT_EQ(g.refs.notice->text(), "Could not open the store page");
}
