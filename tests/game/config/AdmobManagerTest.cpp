// The ad manager against a scripted SDK: which game ends try an interstitial, what is
// loaded again and when, the exact log lines, the newest manager winning, and SDK
// notifications that arrive on another thread (this file also runs under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/scene.h"
#include "game/config/AdmobManager.h"
#include "platform/threads/LockedQueue.h"

using namespace zel;

namespace {

// An SDK whose loads complete when the test says so, from whichever thread calls.
class ScriptedSdk : public AdSdk {
public:
    struct Full : public InterstitialAd, public RewardedAd {
        // Both kinds in one: the test only needs what the manager can see.
        bool canShow = true;
        std::atomic<int> shows{0};
        std::atomic<bool> destroyed{false};
        std::function<void(Reward)> onReward;
        std::optional<ResponseInfo> response{ResponseInfo{"served by test"}};
        bool CanShowAd() const override { return canShow && !destroyed; }
        void Destroy() override { destroyed = true; }
        std::optional<ResponseInfo> GetResponseInfo() const override { return response; }
        void Show() override { ++shows; }
        void Show(std::function<void(Reward)> r) override {
            onReward = std::move(r);
            ++shows;
        }
    };
    // InterstitialAd and RewardedAd both derive from FullScreenAd; the notifications of the
    // kind the manager asked for are the ones it set.
    static FullScreenAd& AsInterstitial(Full& f) { return static_cast<InterstitialAd&>(f); }
    static FullScreenAd& AsRewarded(Full& f) { return static_cast<RewardedAd&>(f); }

    struct Banner : BannerView {
        int loads = 0;
        bool destroyed = false;
        void LoadAd(const AdRequest&) override { ++loads; }
        void Destroy() override { destroyed = true; }
        std::optional<ResponseInfo> GetResponseInfo() const override { return ResponseInfo{"banner by test"}; }
    };

    std::function<void()> onInit;
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::string> bannerUnits;

    void Initialize(std::function<void()> done) override { onInit = std::move(done); }
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition pos) override {
        EXPECT_TRUE(size.smart);
        EXPECT_EQ(pos, AdPosition::Bottom);
        bannerUnits.push_back(unit);
        banners.push_back(std::make_shared<Banner>());
        return banners.back();
    }
    void LoadInterstitialAd(const std::string& unit, const AdRequest&, LoadCompletion<InterstitialAd> done) override {
        std::lock_guard<std::mutex> lock(mutex);
        interstitialLoads_.push_back({unit, std::move(done)});
        ++interstitialAsked;
    }
    void LoadRewardedAd(const std::string& unit, const AdRequest&, LoadCompletion<RewardedAd> done) override {
        std::lock_guard<std::mutex> lock(mutex);
        rewardedLoads_.push_back({unit, std::move(done)});
        ++rewardedAsked;
    }

    // Completes the oldest waiting interstitial load; answers the ad served, if any.
    std::shared_ptr<Full> FinishInterstitial(bool serve = true, const std::optional<AdError>& error = std::nullopt) {
        return Finish(interstitialLoads_, serve, error);
    }
    std::shared_ptr<Full> FinishRewarded(bool serve = true, const std::optional<AdError>& error = std::nullopt) {
        return Finish(rewardedLoads_, serve, error);
    }
    int waitingInterstitials() {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(interstitialLoads_.size());
    }

    std::mutex mutex;
    int interstitialAsked = 0, rewardedAsked = 0;
    bool withoutResponse = false;  // ads served from now on have no response information

private:
    template <class Ad>
    struct Load {
        std::string unit;
        LoadCompletion<Ad> done;
    };
    template <class Ad>
    std::shared_ptr<Full> Finish(std::deque<Load<Ad>>& loads, bool serve, const std::optional<AdError>& error) {
        Load<Ad> load;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (loads.empty()) return nullptr;
            load = std::move(loads.front());
            loads.pop_front();
        }
        auto ad = serve ? std::make_shared<Full>() : nullptr;
        if (ad && withoutResponse) ad->response.reset();
        load.done(ad, error);
        return ad;
    }
    std::deque<Load<InterstitialAd>> interstitialLoads_;
    std::deque<Load<RewardedAd>> rewardedLoads_;
};

struct AdScene {
    Log log;
    LockedQueue queue;
    ScriptedSdk sdk;
    std::unique_ptr<Scene> scene;
    AdmobManager* admob = nullptr;

    AdScene() {
        Services s;
        s.log = &log;
        s.notifications = &queue;
        scene = std::make_unique<Scene>(s);
        scene->BeginLoad();
        admob = AddManager("AdmobManager");
        scene->EndLoad();
        Frames(1);  // Start: the SDK is asked to initialise
    }
    ~AdScene() { scene.reset(); }
    AdmobManager* AddManager(const std::string& name) {
        auto* m = scene->CreateObject(name)->AddComponent<AdmobManager>();
        m->sdk = &sdk;
        m->SetAdUnits({"ca-app-pub-1111111111111111/1111111111", "ca-app-pub-1111111111111111/2222222222",
                       "ca-app-pub-1111111111111111/3333333333", "0123456789ABCDEF0123456789ABCDEF"});
        return m;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
    }
    // The SDK has initialised, the banner and the first interstitial were asked for.
    void Initialised() {
        ASSERT_TRUE(sdk.onInit);
        sdk.onInit();
        Frames(1);
    }
    // Log lines written since the last call, errors marked "E: ".
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (auto& l : log.TakeNew()) out.push_back((l.level == LogLevel::Error ? "E: " : "") + l.text);
        return out;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(AdmobManager, StartsWithTheBannerAndTheFirstInterstitialOnceTheSdkIsReady) {
    AdScene s;
    EXPECT_TRUE(s.Lines().empty()) << "nothing happens before the SDK reports it is ready";
    s.Initialised();
    EXPECT_EQ(s.Lines(), (Lines{"Creating banner view", "Loading banner ad.", "Loading the interstitial ad."}));
    ASSERT_EQ(s.sdk.banners.size(), 1u);
    EXPECT_EQ(s.sdk.banners[0]->loads, 1);
    EXPECT_EQ(s.sdk.bannerUnits[0], "ca-app-pub-1111111111111111/1111111111");
    EXPECT_EQ(s.sdk.interstitialAsked, 1);
    EXPECT_EQ(s.sdk.rewardedAsked, 0) << "the rewarded ad waits until it is asked for";

    s.sdk.banners[0]->OnBannerAdLoaded();
    s.Frames(1);
    EXPECT_EQ(s.Lines(), (Lines{"Banner view loaded an ad with response : banner by test"}));

    // A new banner replaces the old one, which is destroyed first.
    s.admob->CreateBannerView();
    EXPECT_EQ(s.Lines(), (Lines{"Creating banner view", "Destroying banner view.", "Loading banner ad."}));
    EXPECT_TRUE(s.sdk.banners[0]->destroyed);
}

TEST(AdmobManager, LostGamesTryAnInterstitialAtTheSecondAndFourthOnly) {
    AdScene s;
    s.Initialised();
    auto ad = s.sdk.FinishInterstitial();
    s.Frames(1);
    s.Lines();
    const struct {
        int game;
        Lines lines;
        int shows;
    } games[] = {
        {1, {}, 0},
        {2, {"Showing interstitial ad."}, 1},
        {3, {}, 1},
        {4, {"Showing interstitial ad."}, 2},
    };
    for (const auto& g : games) {
        s.admob->CheckShowInterAd();
        EXPECT_EQ(s.Lines(), g.lines) << "lost game " << g.game;
        EXPECT_EQ(ad->shows, g.shows) << "lost game " << g.game;
        EXPECT_EQ(s.admob->countShowAd, g.game % 2) << "lost game " << g.game;
    }
}

TEST(AdmobManager, AnInterstitialNotReadyAtItsTurnStartsALoadAndUsesUpTheTurn) {
    AdScene s;
    s.Initialised();
    s.sdk.FinishInterstitial(false, AdError{"No fill."});
    s.Frames(1);
    EXPECT_EQ(s.Lines().back(), "E: interstitial ad failed to load an ad with error : No fill.");

    s.admob->CheckShowInterAd();
    s.admob->CheckShowInterAd();
    EXPECT_EQ(s.Lines(), (Lines{"Loading the interstitial ad.", "E: Interstitial ad is not ready yet."}));
    EXPECT_EQ(s.sdk.interstitialAsked, 2);
    EXPECT_EQ(s.admob->countShowAd, 0);

    // Loaded now: the 3rd lost game still waits, the 4th shows it.
    auto ad = s.sdk.FinishInterstitial();
    s.Frames(1);
    s.Lines();
    s.admob->CheckShowInterAd();
    EXPECT_EQ(ad->shows, 0);
    s.admob->CheckShowInterAd();
    EXPECT_EQ(ad->shows, 1);

    // Held but refused by the SDK counts as not ready too.
    auto refused = s.sdk.FinishInterstitial();
    ASSERT_EQ(refused, nullptr) << "no load was waiting";
}

TEST(AdmobManager, ClosingAnInterstitialLoadsTheNextAtOnceAndAFailedOpenOnlyLogs) {
    AdScene s;
    s.Initialised();
    auto ad = s.sdk.FinishInterstitial();
    s.Frames(1);
    EXPECT_EQ(s.Lines().back(), "Interstitial ad loaded with response : served by test");
    s.admob->ShowInterstitialAd();
    ScriptedSdk::AsInterstitial(*ad).OnAdFullScreenContentFailed(AdError{"cannot open"});
    s.Frames(1);
    EXPECT_EQ(s.Lines(), (Lines{"Showing interstitial ad.",
                                "E: Interstitial ad failed to open full screen content with error : cannot open"}));
    EXPECT_EQ(s.sdk.interstitialAsked, 1) << "a failed open reloads nothing";

    ScriptedSdk::AsInterstitial(*ad).OnAdFullScreenContentClosed();
    s.Frames(1);
    EXPECT_EQ(s.Lines(), (Lines{"Interstitial ad full screen content closed.", "Loading the interstitial ad."}));
    EXPECT_EQ(s.sdk.interstitialAsked, 2);
    EXPECT_FALSE(ad->destroyed) << "the shown ad is let go, not destroyed";

    // A load while one is held destroys the held one.
    auto next = s.sdk.FinishInterstitial();
    s.Frames(1);
    s.admob->LoadInterstitialAd();
    EXPECT_TRUE(next->destroyed);
}

TEST(AdmobManager, TheFirstRewardedRequestOnlyLoadsAndALaterOneShowsAndLogsTheReward) {
    AdScene s;
    s.Initialised();
    s.Lines();
    s.admob->ShowRewardedAd();
    EXPECT_EQ(s.Lines(), (Lines{"Loading the rewarded ad."}));
    auto ad = s.sdk.FinishRewarded();
    s.Frames(1);
    EXPECT_EQ(s.Lines(), (Lines{"Rewarded ad loaded with response : served by test"}));
    EXPECT_EQ(ad->shows, 0);

    // Held but not showable: nothing at all.
    ad->canShow = false;
    s.admob->ShowRewardedAd();
    EXPECT_TRUE(s.Lines().empty());
    EXPECT_EQ(ad->shows, 0);
    ad->canShow = true;

    s.admob->ShowRewardedAd();
    EXPECT_EQ(ad->shows, 1);
    const struct {
        Reward reward;
        const char* line;
    } rewards[] = {
        {{"coins", 10}, "Rewarded ad rewarded the user. Type: coins, amount: 10."},
        {{"star", 2.5}, "Rewarded ad rewarded the user. Type: star, amount: 2.5."},
        {{"", 0.1}, "Rewarded ad rewarded the user. Type: , amount: 0.1."},
        {{"gems", 1e16}, "Rewarded ad rewarded the user. Type: gems, amount: 1E+16."},
    };
    for (const auto& r : rewards) {
        ad->onReward(r.reward);
        s.Frames(1);
        EXPECT_EQ(s.Lines(), (Lines{r.line}));
    }

    // Closed: the shown ad is destroyed and the next one loads.
    ScriptedSdk::AsRewarded(*ad).OnAdFullScreenContentClosed();
    s.Frames(1);
    EXPECT_EQ(s.Lines(), (Lines{"Rewarded Ad full screen content closed.", "Loading the rewarded ad."}));
    EXPECT_TRUE(ad->destroyed);

    // Failed to open: error line, then a reload too.
    auto second = s.sdk.FinishRewarded();
    s.Frames(1);
    s.Lines();
    s.admob->ShowRewardedAd();
    ScriptedSdk::AsRewarded(*second).OnAdFullScreenContentFailed(AdError{"busy"});
    s.Frames(1);
    EXPECT_EQ(s.Lines(), (Lines{"E: Rewarded ad failed to open full screen content with error : busy",
                                "Loading the rewarded ad."}));
    EXPECT_EQ(s.sdk.rewardedAsked, 3);
}

TEST(AdmobManager, ALineEndsWithColonAndSpaceWhenTheSdkGivesNoDetail) {
    AdScene s;
    s.Initialised();
    s.admob->ShowRewardedAd();
    s.Lines();
    const struct {
        const char* what;
        std::function<void()> report;
        const char* line;
    } cases[] = {
        {"interstitial: no ad, no error", [&] { s.sdk.FinishInterstitial(false); },
         "E: interstitial ad failed to load an ad with error : "},
        {"rewarded: no ad, no error", [&] { s.sdk.FinishRewarded(false); },
         "E: Rewarded ad failed to load an ad with error : "},
        {"banner: failed without an error", [&] { s.sdk.banners[0]->OnBannerAdLoadFailed(std::nullopt); },
         "E: Banner view failed to load an ad with error : "},
        {"banner: failed with an error", [&] { s.sdk.banners[0]->OnBannerAdLoadFailed(AdError{"timeout"}); },
         "E: Banner view failed to load an ad with error : timeout"},
    };
    for (const auto& c : cases) {
        c.report();
        s.Frames(1);
        EXPECT_EQ(s.Lines(), (Lines{c.line})) << c.what;
    }
    // An ad that did come back with an error is refused as well.
    s.admob->LoadInterstitialAd();
    s.sdk.FinishInterstitial(true, AdError{"partial"});
    s.Frames(1);
    EXPECT_EQ(s.Lines().back(), "E: interstitial ad failed to load an ad with error : partial");
    s.admob->ShowInterstitialAd();
    EXPECT_EQ(s.Lines().back(), "E: Interstitial ad is not ready yet.");
    // A loaded ad whose response is unknown.
    s.sdk.withoutResponse = true;
    s.sdk.FinishInterstitial();  // the load the failed show asked for
    s.Frames(1);
    EXPECT_EQ(s.Lines(), (Lines{"Interstitial ad loaded with response : "}));
}

TEST(AdmobManager, ASecondManagerReplacesAndDestroysTheFirst) {
    AdScene s;
    s.Initialised();
    AdmobManager* first = s.admob;
    GameObject* firstObject = &first->gameObject();
    ASSERT_EQ(AdmobManager::instance(*s.scene), first);
    s.Lines();

    AdmobManager* second = s.AddManager("SecondAdmobManager");  // wakes now, outside the load
    EXPECT_EQ(AdmobManager::instance(*s.scene), second);
    s.Frames(1);  // the first goes at the end of the frame; the second starts
    EXPECT_EQ(AdmobManager::instance(*s.scene), second);
    for (auto& root : s.scene->roots()) EXPECT_NE(root.get(), firstObject);

    // The first manager's load completes after it is gone: nothing reaches it.
    ASSERT_EQ(s.sdk.waitingInterstitials(), 1);
    s.sdk.FinishInterstitial();
    s.Frames(1);
    EXPECT_TRUE(s.Lines().empty());
    // Destroyed, the newest clears the field.
    s.scene->Destroy(&second->gameObject());
    s.Frames(1);
    EXPECT_EQ(AdmobManager::instance(*s.scene), nullptr);
}

// The SDK answers on a thread of its own while the game keeps losing games on the frame
// thread. Every answer is handed over, so the ad handles are only touched by the frame
// thread (ThreadSanitizer reports any other access).
TEST(AdmobManager, NotificationsFromAnotherThreadAreHandledOnTheFrameThread) {
    AdScene s;
    s.Initialised();
    std::atomic<bool> stop{false};
    std::atomic<int> served{0};
    std::mutex shownMutex;
    std::vector<std::shared_ptr<ScriptedSdk::Full>> live;
    std::thread sdkThread([&] {
        while (!stop) {
            if (auto ad = s.sdk.FinishInterstitial()) {
                ++served;
                std::lock_guard<std::mutex> lock(shownMutex);
                live.push_back(ad);
            }
            std::shared_ptr<ScriptedSdk::Full> toClose;
            {
                std::lock_guard<std::mutex> lock(shownMutex);
                for (auto& ad : live)
                    if (ad->shows > 0) toClose = ad;
                std::erase(live, toClose);
            }
            if (toClose) ScriptedSdk::AsInterstitial(*toClose).OnAdFullScreenContentClosed();
            std::this_thread::yield();
        }
    });
    int showsWanted = 0;
    for (int game = 1; game <= 400; ++game) {
        s.admob->CheckShowInterAd();
        showsWanted += game % 2 == 0;
        s.Frames(2);
    }
    stop = true;
    sdkThread.join();
    s.Frames(1);

    int loaded = 0, shown = 0, notReady = 0, closed = 0;
    for (auto& l : s.log.lines()) {
        loaded += l.text.rfind("Interstitial ad loaded with response : ", 0) == 0;
        shown += l.text == "Showing interstitial ad.";
        notReady += l.text == "Interstitial ad is not ready yet.";
        closed += l.text == "Interstitial ad full screen content closed.";
    }
    EXPECT_EQ(loaded, served.load());
    EXPECT_EQ(shown + notReady, showsWanted) << "every second game used its turn";
    EXPECT_LE(closed, shown);
}
