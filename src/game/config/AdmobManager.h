// The advertising manager: the bottom banner for as long as the game runs, a full-screen
// interstitial at every second lost game, a rewarded advertisement on request; it keeps
// the SDK's ad handles, reloads what was shown, and logs every step.
//
// SDK notifications may arrive on the SDK's threads. Every one of them is handed to the
// frame thread (engine/handover.h) and handled at the start of a later frame, so the ad
// handles below are only ever read and written by the frame thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ads.h"
#include "engine/handover.h"
#include "engine/object.h"

namespace zel {

// The deployment's ad units (and the test device), from the deployment settings.
struct AdUnits {
    std::string banner, interstitial, rewarded;
    std::string testDevice;  // 32 upper-case hexadecimal digits
};

class AdmobManager : public Behaviour<AdmobManager> {
public:
    // Lost games counted since the last interstitial attempt (read by the state dump).
    int countShowAd = 0;
    // The game's ad manager: the newest that woke (it destroys an older one); cleared
    // when it is destroyed.
    static AdmobManager*& instance(Scene& scene);

    // The SDK the scene gives the manager; none: no advertising at all.
    AdSdk* sdk = nullptr;
    void SetAdUnits(const AdUnits& units);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckShowInterAd();
    void ShowInterstitialAd();
    void LoadInterstitialAd();
    void ShowRewardedAd();
    void LoadRewardedAd();
    void CreateBannerView();
    void DestroyAd();

private:
    void ListenToAdEvents();
    void RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& ad);
    void RegisterReloadHandler(const std::shared_ptr<RewardedAd>& ad);
    void Info(const std::string& text) const;
    void Error(const std::string& text) const;
    NotificationQueue& Queue() const;
    // A callable for the SDK that runs fn on the frame thread while this manager lives.
    template <class... Args, class Fn>
    std::function<void(Args...)> OnFrameThread(Fn fn) {
        return tie_.Wrap<Args...>(Queue(), std::move(fn));
    }

    std::string _adBannerUnitId;
    std::shared_ptr<BannerView> _bannerView;
    std::string _adInterUnitId;
    std::shared_ptr<InterstitialAd> _interstitialAd;
    std::string _adVideoUnitId;
    std::shared_ptr<RewardedAd> _rewardedAd;
    std::string testDeviceId_;
    HandOverTie tie_;
};

// The text form of a number as the log shows it: the shortest that reads back the same
// ("10", "2.5").
std::string FormatAdNumber(double value);

}  // namespace zel
