// Scene assembly of the house ads (looks and places), the ad manager and the analytics
// start-up, wired to the SDKs the platform gives or to our own house ads.
#include "scene/Ads.h"

#include "engine/scene.h"
#include "game/ads/HouseAds.h"
#include "game/config/AdmobManager.h"
#include "game/config/DeploymentSettings.h"
#include "game/config/FireBaseManager.h"
#include "game/home/GameManager.h"
#include "game/home/Rate.h"

namespace zel {

namespace {

const Color kWhite = Color::Rgb(255, 255, 255);
const Color kGold = Color::Rgb(250, 204, 45);
const Color kDark = Color::Rgb(30, 36, 68);
const Color kMuted = Color::Rgb(190, 198, 230);

// The small "Ad" badge every house ad carries, so no one takes it for the game itself.
void Badge(Scene& scene, const GameArt& art, GameObject* parent, Vec2 pos) {
    GameObject* o = MakeRect(scene, "AdBadge", parent, pos, {130, 56});
    AddImage(o, art.Get("adBadge"));
    // TRANSLATORS: the badge on the game's own adverts.
    AddLabel(scene, o, "Text", {0, 0}, {120, 56}, N_("Ad"), 36, false, kDark);
}

// A full-screen card: a shade that keeps presses off the game, a panel, the badge and the
// close control in its top corners, a picture and a title. Hidden until shown.
GameObject* Card(Scene& scene, const GameArt& art, GameObject* canvas, HouseAds* ads, const std::string& name,
                 const char* picture, const std::string& title) {
    GameObject* card = MakeRect(scene, name, canvas, {0, 0}, {kDesignWidth, kDesignHeight});
    GameObject* shade = MakeRect(scene, "Shade", card, {0, 0}, {kDesignWidth, kDesignHeight});
    AddImage(shade, art.Get("shade"), true);
    shade->AddComponent<ScreenFill>();
    GameObject* panel = MakeRect(scene, "Panel", card, {0, 40}, {860, 1120});
    AddImage(panel, art.Get("board"), true);  // opaque: the game does not show through
    auto* open = panel->AddComponent<Button>();
    open->operation = "HouseAds.OpenCard";
    open->onClick = [ads] { ads->OpenCard(); };
    Badge(scene, art, panel, {-340, 490});
    GameObject* close = MakeRect(scene, "CloseAdButton", panel, {350, 480}, {120, 120});
    AddImage(close, art.Get("button"), true);
    AddImage(MakeRect(scene, "Icon", close, {0, 0}, {72, 72}), art.Get("iconClose"));
    auto* b = close->AddComponent<Button>();
    b->operation = "HouseAds.CloseAd";
    b->onClick = [ads] { ads->CloseAd(); };
    AddImage(MakeRect(scene, "Picture", panel, {0, 230}, {300, 300}), art.Get(picture));
    AddLabel(scene, panel, "Title", {0, 10}, {780, 110}, title, 76, false, kGold);
    card->SetActive(false);
    return card;
}

}  // namespace

void BuildAds(GameSceneRefs& refs) {
    Scene& scene = *refs.scene;
    const GameArt& art = *refs.art;
    const DeploymentSettings deployment = refs.deployment ? *refs.deployment : DeploymentSettings{};

    // A canvas of its own, after the game's: drawn over everything, pop-ups included.
    GameObject* canvas = scene.CreateObject("AdsCanvas");
    canvas->AddComponent<Canvas>();
    canvas->transform.localScale = {kCanvasScale, kCanvasScale, 1};
    canvas->transform.sizeDelta = {kDesignWidth, kDesignHeight};
    refs.adsCanvas = canvas;
    auto* ads = canvas->AddComponent<HouseAds>();
    refs.houseAds = ads;
    ads->fill = ParseAdFill(deployment.adFill);

    // Banner strip: full width along the bottom edge, under nothing the player touches.
    {
        GameObject* strip =
            MakeRect(scene, "BannerStrip", canvas, {0, -kDesignHeight / 2 + kBannerHeight / 2}, {kDesignWidth, kBannerHeight});
        AddImage(strip, art.Get("row"));
        ads->bannerEdge = MakeRect(scene, "Edge", strip, {0, kBannerHeight / 2 - 3}, {kDesignWidth, 6});
        AddImage(ads->bannerEdge, art.Get("tabChosen"));
        ads->bannerHeight = kBannerHeight;
        Badge(scene, art, strip, {-465, 0});
        ads->bannerIcon = AddImage(MakeRect(scene, "Icon", strip, {-350, 0}, {100, 100}), art.Get("trophy"));
        ads->bannerText = AddLabel(scene, strip, "Text", {90, 0}, {760, 110}, "", 44, false, kWhite);
        ads->bannerText->translate = true;  // the slides' texts
        ads->bannerStrip = strip;
        // Each slide opens what it advertises: the leaderboard, the store's rate page.
        GameManager* gm = refs.gameManager;
        Rate* rate = refs.home ? refs.home->GetComponent<Rate>() : nullptr;
        auto openRanking = [gm] {
            if (gm) gm->ShowRankPanel();
        };
        auto openRate = [rate] {
            if (rate) rate->OpenAppOnGooglePlay();
        };
        ads->slides = {{art.Get("trophy"), N_("Climb the weekly leaderboard"), openRanking},
                       {art.Get("iconStar"), N_("Enjoying Zellora? Rate it!"), openRate}};
        ads->openInterstitial = openRanking;
        ads->openRewarded = openRate;
        Image* stripImage = strip->GetComponent<Image>();
        stripImage->raycastTarget = true;
        auto* press = strip->AddComponent<Button>();
        press->operation = "HouseAds.OpenBanner";
        press->onClick = [ads] { ads->OpenBanner(); };
        strip->SetActive(false);
    }

    // Interstitial card: the leaderboard.
    {
        GameObject* card = Card(scene, art, canvas, ads, "InterstitialCard", "trophy", N_("Top of the table?"));
        GameObject* panel = card->FindChild("Panel");
        AddLabel(scene, panel, "Line1", {0, -110}, {780, 70}, N_("Send your score after a game"), 44, false, kWhite);
        AddLabel(scene, panel, "Line2", {0, -180}, {780, 70}, N_("and see where you stand today,"), 44, false, kWhite);
        AddLabel(scene, panel, "Line3", {0, -250}, {780, 70}, N_("this week, this month and ever."), 44, false, kWhite);
        AddLabel(scene, panel, "Hint", {0, -400}, {780, 70}, N_("Rank, on the home screen"), 44, false, kMuted);
        ads->interstitialCard = card;
    }

    // Rewarded card: the rate link, with the countdown to the reward.
    {
        GameObject* card = Card(scene, art, canvas, ads, "RewardedCard", "iconStar", N_("Like Zellora?"));
        GameObject* panel = card->FindChild("Panel");
        AddLabel(scene, panel, "Line1", {0, -110}, {780, 70}, N_("Tell other players what you think:"), 44, false, kWhite);
        AddLabel(scene, panel, "Line2", {0, -180}, {780, 70}, N_("Rate, on the home screen."), 44, false, kWhite);
        GameObject* pill = MakeRect(scene, "Countdown", panel, {0, -370}, {520, 120});
        AddImage(pill, art.Get("buttonGreen"));
        ads->rewardedCountdown = AddLabel(scene, pill, "Text", {0, 0}, {500, 110}, "", 56, false, kWhite);
        ads->rewardedCard = card;
    }

    // The ad manager and the analytics start-up.
    GameObject* managers = refs.managers ? refs.managers : scene.CreateObject("Managers");
    auto* admob = scene.CreateObject("AdmobManager", managers)->AddComponent<AdmobManager>();
    // A deployment with no ad unit at all has no advertising: the house ads stay idle.
    const bool anyUnit = !deployment.adBannerUnitId.empty() || !deployment.adInterstitialUnitId.empty() ||
                         !deployment.adRewardedUnitId.empty();
    admob->sdk = scene.services().ads ? scene.services().ads : anyUnit ? ads : nullptr;
    admob->SetAdUnits({deployment.adBannerUnitId, deployment.adInterstitialUnitId, deployment.adRewardedUnitId,
                       deployment.adTestDeviceId});
    refs.admobManager = admob;
    auto* analytics = scene.CreateObject("FireBaseManager", managers)->AddComponent<FireBaseManager>();
    analytics->sdk = scene.services().analytics;
    refs.fireBaseManager = analytics;
}

}  // namespace zel
