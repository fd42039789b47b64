// The home screen: the game's name over loose blocks, the best score, Play, and the way to
// the leaderboard, the store page, music and sound, a kept game, statistics, the daily game
// and settings.
#include "scene/screens/ScreenBuilder.h"

#include "game/config/DeploymentSettings.h"
#include "game/home/DailyChallenge.h"
#include "game/home/GameManager.h"
#include "game/home/HomeBest.h"
#include "game/home/NewGameAsk.h"
#include "game/home/Rate.h"
#include "game/home/SettingsPanel.h"
#include "game/record/StatsPanel.h"

namespace zel {

void BuildHomeScreen(ScreenBuilder& b, const ScreenManagers& m) {
    Scene& scene = b.scene;
    const GameArt& art = b.art;
    GameSceneRefs& refs = b.refs;
    GameManager* gm = m.gameManager;
    NewGameAsk* ask = m.newGameAsk;
    DailyChallenge* daily = m.daily;
    StatsPanel* statsPanel = m.statsPanel;
    SettingsPanel* settings = m.settingsPanel;

    GameObject* home = refs.home;
    // A screen of its own: opaque over the whole window, so neither the board and
    // tray behind it (nor the tray's first bursts) nor the tutorial's pattern show.
    GameObject* backdrop = MakeRect(scene, "Backdrop", home, {0, 0}, {kDesignWidth, kDesignHeight});
    AddImage(backdrop, art.Get("homeBackdrop"), true);
    backdrop->AddComponent<ScreenFill>();
    // Loose blocks in the palette's colours, tumbling down the sides, clear of the
    // controls (the corner control at the top right, the row at the bottom).
    const struct {
        Vec2 at;
        float side, degrees;
        int colour;
    } blocks[] = {{{-430, 860}, 120, 14, 0},  {{-300, 760}, 90, -8, 3},  {{-440, 680}, 70, 30, 6},
                  {{300, 870}, 80, -18, 2},   {{440, 660}, 110, 10, 1},  {{310, 720}, 60, -25, 5},
                  {{-450, -40}, 90, -12, 7},  {{-420, -300}, 70, 22, 4}, {{-460, -520}, 60, 5, 1},
                  {{460, -120}, 80, 16, 5},   {{430, -400}, 100, -20, 0}};
    for (const auto& k : blocks) {
        GameObject* o = MakeRect(scene, "Block", home, k.at, {k.side, k.side});
        o->transform.rotationZ = k.degrees;
        AddImage(o, art.Palette(k.colour))->color = {1, 1, 1, 0.45f};
    }
    AddImage(MakeRect(scene, "Logo", home, {0, 560}, {520, 300}), art.Get("logo"));
    AddLabel(scene, home, "Title", {0, 330}, {900, 150}, "Zellora", 90, false, kGold);
    Text* best = AddLabel(scene, home, "BestScore", {0, 212}, {600, 70}, "", 52, false, kWhite);
    best->gameObject().AddComponent<HomeBest>()->label = best;
    b.MakeButton(home, "PlayButton", {0, 60}, {440, 170}, "buttonGreen", "iconPlay", N_("Play"), 80, "GameManager.Play",
                 [ask] { ask->Play(); });
    b.MakeButton(home, "RankButton", {-170, -170}, {300, 140}, "button", "iconRank", N_("Rank"), 56,
                 "GameManager.ShowRankPanel", [gm] { gm->ShowRankPanel(); });
    auto* rate = home->AddComponent<Rate>();
    if (refs.deployment) rate->storeBaseUrl = refs.deployment->storeBaseUrl;
    b.MakeButton(home, "RateButton", {170, -170}, {300, 140}, "button", "iconStar", N_("Rate"), 56,
                 "Rate.OpenAppOnGooglePlay", [rate] { rate->OpenAppOnGooglePlay(); });
    b.SwitchPair(home, "MusicHome", {-170, -350}, {320, 140}, "iconMusicOn", "iconMusicOff", N_("Music"),
                 gm->MusicOnHome, gm->MusicOffHome, "GameManager.OffMusicHome", [gm] { gm->OffMusicHome(); },
                 "GameManager.OnMusicHome", [gm] { gm->OnMusicHome(); });
    b.SwitchPair(home, "SoundHome", {170, -350}, {320, 140}, "iconSoundOn", "iconSoundOff", N_("Sound"),
                 gm->SoundOnHome, gm->SoundOffHome, "GameManager.OffSoundHome", [gm] { gm->OffSoundHome(); },
                 "GameManager.OnSoundHome", [gm] { gm->OnSoundHome(); });
    // Below the switches: continuing a kept game (shown only when there is one), and
    // the statistics, high enough that the tall panels over home (ranking, statistics)
    // cover it whole instead of leaving its lower edge showing.
    gm->continueBtn = b.MakeButton(home, "ContinueButton", {0, -530}, {500, 150}, "buttonGreen", "iconPlay",
                                   N_("Continue"), 70, "GameManager.Continue", [gm] { gm->Continue(); });
    gm->continueBtn->gameObject().SetActive(false);
    b.MakeButton(home, "StatsButton", {-170, -685}, {300, 120}, "button", "iconRank", N_("Stats"), 56,
                 "StatsPanel.ShowStats", [statsPanel] { statsPanel->ShowStats(); });
    // The day's game, the same deals for every player; its best and streak beneath.
    b.MakeButton(home, "DailyButton", {170, -685}, {300, 120}, "buttonOrange", "iconPlay", N_("Daily"), 56,
                 "DailyChallenge.Daily", [daily] { daily->Daily(); });
    daily->info = AddLabel(scene, home, "DailyInfo", {170, -770}, {360, 56}, "", 32, false, kWhite);
    b.MakeButton(home, "SettingsButton", {440, 820}, {140, 140}, "button", "iconGear", "", 48,
                 "SettingsPanel.ShowSettings", [settings] { settings->ShowSettings(); });
}

}  // namespace zel
