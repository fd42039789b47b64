// What the game needs of an advertising SDK: a banner at the bottom of the screen, and
// full-screen interstitial and rewarded advertisements loaded ahead and shown on cue.
// Backends: our own house ads (game/ads/HouseAds) in the desktop and headless builds; a
// mobile SDK fits behind the same interface.
//
// Notifications (the completion callbacks and the On... fields) may be called on any
// thread of the SDK's choosing; a component hands them to the frame thread (handover.h).
// The SDK calls an On... field only after the load or show that it reports was asked for,
// so a handler set before that call is seen.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel {

// An SDK error; the game uses it only through its text form.
struct AdError {
    std::string message;
    const std::string& ToString() const { return message; }
};

// What the SDK says about the network and creative that served an ad (text form only).
struct ResponseInfo {
    std::string description;
    const std::string& ToString() const { return description; }
};

// A plain ad request: no targeting.
struct AdRequest {};

// Test devices that the SDK should serve test ads to.
struct RequestConfiguration {
    std::vector<std::string> TestDeviceIds;
};

// A banner's size; the smart size spans the screen's width at a height the SDK picks.
struct AdSize {
    bool smart = false;
    int width = 0, height = 0;
    static AdSize SmartBanner() { return {true, 0, 0}; }
};

enum class AdPosition { Top, Bottom };

struct Reward {
    std::string Type;
    double Amount = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Destroy() = 0;
    virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(std::optional<AdError>)> OnBannerAdLoadFailed;
};

// What interstitial and rewarded advertisements share.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
    virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;

    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(std::optional<AdError>)> OnAdFullScreenContentFailed;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // onReward is called when the player has earned the reward.
    virtual void Show(std::function<void(Reward)> onReward) = 0;
};

class AdSdk {
public:
    template <class Ad>
    using LoadCompletion = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

    virtual ~AdSdk() = default;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    // The completion receives the ad or none, and an error or none.
    virtual void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    LoadCompletion<InterstitialAd> completion) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                LoadCompletion<RewardedAd> completion) = 0;
};

}  // namespace zel
