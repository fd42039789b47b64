// The advertising manager's steps, each written to the log in fixed words.
#include "game/config/AdmobManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"
#include "engine/scene.h"
#include "game/common/GameContext.h"

namespace zel {

AdmobManager*& AdmobManager::instance(Scene& scene) { return GameContext::Of(scene).Ins<AdmobManager>(); }

namespace {

// A message followed by the text form of the SDK's object, or by nothing when there is
// none: the line then ends with the message's own ": ".
template <class T>
std::string PlusDetail(const std::string& message, const std::optional<T>& detail) {
    return detail ? message + detail->ToString() : message;
}

}  // namespace

std::string FormatAdNumber(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    // The fewest significant digits that read back as the same number...
    char buf[48];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    // ...written out plainly unless the number is very large or very small.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    if (exponent >= 15 || exponent < -5) std::snprintf(buf, sizeof buf, "%.*G", digits, value);
    else std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), value);
    return buf;
}

void AdmobManager::SetAdUnits(const AdUnits& units) {
    _adBannerUnitId = units.banner;
    _adInterUnitId = units.interstitial;
    _adVideoUnitId = units.rewarded;
    testDeviceId_ = units.testDevice;
}

NotificationQueue& AdmobManager::Queue() const { return scene().notifications(); }

void AdmobManager::Info(const std::string& text) const {
    if (Log* log = scene().services().log) log->Info(text);
}

void AdmobManager::Error(const std::string& text) const {
    if (Log* log = scene().services().log) log->Error(text);
}

// The newest manager wins: one that wakes later replaces and destroys the older one.
void AdmobManager::Awake() {
    AdmobManager*& current = instance(scene());
    if (current && current != this) scene().Destroy(&current->gameObject());
    current = this;
}

void AdmobManager::OnDestroy() {
    if (instance(scene()) == this) instance(scene()) = nullptr;
}

// The banner and the first interstitial wait for the SDK; the rewarded ad is loaded only
// when it is first asked for.
void AdmobManager::Start() {
    if (!sdk) return;
    sdk->Initialize(OnFrameThread<>([this] {
        CreateBannerView();
        LoadInterstitialAd();
    }));
    // Test devices are not registered with the SDK: the house ads serve nothing else.
    const RequestConfiguration requestConfiguration{{testDeviceId_}};
    (void)requestConfiguration;
}

void AdmobManager::CreateBannerView() {
    if (!sdk) return;
    Info("Creating banner view");
    if (_bannerView) DestroyAd();
    const AdRequest request;
    _bannerView = sdk->CreateBannerView(_adBannerUnitId, AdSize::SmartBanner(), AdPosition::Bottom);
    Info("Loading banner ad.");
    ListenToAdEvents();
    if (_bannerView) _bannerView->LoadAd(request);
}

void AdmobManager::ListenToAdEvents() {
    if (!_bannerView) return;
    _bannerView->OnBannerAdLoaded = OnFrameThread<>([this] {
        Info(PlusDetail("Banner view loaded an ad with response : ",
                        _bannerView ? _bannerView->GetResponseInfo() : std::nullopt));
    });
    _bannerView->OnBannerAdLoadFailed = OnFrameThread<std::optional<AdError>>([this](const std::optional<AdError>& error) {
        Error(PlusDetail("Banner view failed to load an ad with error : ", error));
    });
}

void AdmobManager::DestroyAd() {
    if (!_bannerView) return;
    Info("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
}

void AdmobManager::LoadInterstitialAd() {
    if (!sdk) return;
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    Info("Loading the interstitial ad.");
    const AdRequest request;
    sdk->LoadInterstitialAd(
        _adInterUnitId, request,
        OnFrameThread<std::shared_ptr<InterstitialAd>, std::optional<AdError>>(
            [this](const std::shared_ptr<InterstitialAd>& ad, const std::optional<AdError>& error) {
                if (!ad || error) {
                    Error(PlusDetail("interstitial ad failed to load an ad with error : ", error));
                    return;
                }
                Info(PlusDetail("Interstitial ad loaded with response : ", ad->GetResponseInfo()));
                _interstitialAd = ad;
                RegisterEventHandlers(ad);
            }));
}

void AdmobManager::RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& ad) {
    // The shown ad is let go, not destroyed, and the next one starts loading at once.
    ad->OnAdFullScreenContentClosed = OnFrameThread<>([this] {
        Info("Interstitial ad full screen content closed.");
        _interstitialAd.reset();
        LoadInterstitialAd();
    });
    ad->OnAdFullScreenContentFailed = OnFrameThread<std::optional<AdError>>([this](const std::optional<AdError>& error) {
        Error(PlusDetail("Interstitial ad failed to open full screen content with error : ", error));
    });
}

void AdmobManager::ShowInterstitialAd() {
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        Info("Showing interstitial ad.");
        _interstitialAd->Show();
        return;
    }
    LoadInterstitialAd();
    Error("Interstitial ad is not ready yet.");
}

// Every second lost game uses up a turn, shown or not.
void AdmobManager::CheckShowInterAd() {
    ++countShowAd;
    if (countShowAd >= 2) {
        ShowInterstitialAd();
        countShowAd = 0;
    }
}

void AdmobManager::LoadRewardedAd() {
    if (!sdk) return;
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    Info("Loading the rewarded ad.");
    const AdRequest request;
    sdk->LoadRewardedAd(_adVideoUnitId, request,
                        OnFrameThread<std::shared_ptr<RewardedAd>, std::optional<AdError>>(
                            [this](const std::shared_ptr<RewardedAd>& ad, const std::optional<AdError>& error) {
                                if (!ad || error) {
                                    Error(PlusDetail("Rewarded ad failed to load an ad with error : ", error));
                                    return;
                                }
                                Info(PlusDetail("Rewarded ad loaded with response : ", ad->GetResponseInfo()));
                                _rewardedAd = ad;
                                RegisterReloadHandler(ad);
                            }));
}

void AdmobManager::RegisterReloadHandler(const std::shared_ptr<RewardedAd>& ad) {
    ad->OnAdFullScreenContentClosed = OnFrameThread<>([this] {
        Info("Rewarded Ad full screen content closed.");
        LoadRewardedAd();
    });
    ad->OnAdFullScreenContentFailed = OnFrameThread<std::optional<AdError>>([this](const std::optional<AdError>& error) {
        Error(PlusDetail("Rewarded ad failed to open full screen content with error : ", error));
        LoadRewardedAd();
    });
}

// The reward is only logged: it grants nothing in the game.
void AdmobManager::ShowRewardedAd() {
    if (!_rewardedAd) {
        LoadRewardedAd();
        return;
    }
    if (!_rewardedAd->CanShowAd()) return;
    _rewardedAd->Show(OnFrameThread<Reward>([this](const Reward& reward) {
        Info("Rewarded ad rewarded the user. Type: " + reward.Type + ", amount: " + FormatAdNumber(reward.Amount) + ".");
    }));
}

}  // namespace zel
