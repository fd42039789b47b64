// Our own advertising SDK: house ads for the game's own features. A banner strip at the
// bottom of the screen, and full-screen interstitial and rewarded cards over the game,
// each with a close control; the rewarded card counts down before it grants its reward.
// It serves through the same interface a mobile SDK would (engine/ads.h); its drawing is
// ordinary scene objects that the scene assembly builds (scene/Ads.cpp), so it looks the
// same in the window, the browser and the headless state dump.
//
// Loads and the start-up complete on the SDK's next Update, as a network answer would;
// every notification is called on the frame thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

// How the house ads fill a request (a deployment setting, so each path can be shown).
enum class AdFill { Always, Never, FailsToOpen };
AdFill ParseAdFill(const std::string& text);  // "always", "never", "failsToOpen"; else Never

class HouseAds : public Behaviour<HouseAds>, public AdSdk {
public:
    // One message of the banner strip; the strip turns to the next every few seconds.
    struct Slide {
        const Sprite* icon = nullptr;
        std::string text;
        std::function<void()> open;  // what a press on the strip opens while it shows
    };

    // Scene values.
    GameObject* bannerStrip = nullptr;  // hidden until a banner has loaded
    GameObject* bannerEdge = nullptr;   // its top edge line, as wide as the strip
    float bannerHeight = 150;           // design units
    Image* bannerIcon = nullptr;
    Text* bannerText = nullptr;
    std::vector<Slide> slides;  // each text English, shown in the player's language
    float slideSeconds = 6;
    GameObject* interstitialCard = nullptr;  // hidden until shown
    GameObject* rewardedCard = nullptr;      // hidden until shown
    Text* rewardedCountdown = nullptr;
    float rewardSeconds = 5;
    Reward reward{"star", 1};
    AdFill fill = AdFill::Never;

    // What each card advertises, opened by a press on the card.
    std::function<void()> openInterstitial, openRewarded;

    // The close control of the shown card.
    void CloseAd();
    // A press on the banner strip: opens what its shown slide advertises.
    void OpenBanner();
    // A press on the shown card (not on its close control): closes it, as the close
    // control does, then opens what it advertises.
    void OpenCard();

    // What the player sees, for the state dump: "none", "loading", "loaded" (full-screen
    // ads: held, ready to show), "shown", "failed" (the last load got no ad).
    std::string BannerState() const;
    std::string InterstitialState() const;
    std::string RewardedState() const;

    // AdSdk.
    void Initialize(std::function<void()> onInitialized) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
    void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                            LoadCompletion<InterstitialAd> completion) override;
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        LoadCompletion<RewardedAd> completion) override;

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The handles' side of the SDK.
    class Banner;
    class Card;
    class Interstitial;
    class Rewarded;
    enum class Kind { Interstitial, Rewarded };

private:
    std::string CountdownText() const;
    friend class Banner;
    friend class Interstitial;
    friend class Rewarded;
    void Later(std::function<void()> work);
    void StayAwake();
    void RefreshBanner();
    void FitBanner();
    void ShowCard(const std::shared_ptr<Card>& card);
    template <class Ad>
    void Load(Kind kind, const std::string& adUnitId, LoadCompletion<Ad> completion);
    std::string StateOf(Kind kind) const;

    std::vector<std::function<void()>> later_;
    bool awake_ = false;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::vector<std::weak_ptr<Card>> cards_;
    int loading_[2] = {0, 0};
    bool failed_[2] = {false, false};
    std::shared_ptr<Card> shown_;
    std::function<void(Reward)> onReward_;
    float countdown_ = 0;
    bool rewarded_ = false;
    float slideTime_ = 0;
    std::size_t slide_ = 0;
};

}  // namespace zel
