// The managers behind the screens: the game manager with the leaderboard's controller, the
// game keepers, the new-game question, the daily challenge, statistics and settings.
#include "scene/screens/ScreenBuilder.h"

#include "game/config/DeploymentSettings.h"
#include "game/grid/Grid.h"
#include "game/home/DailyChallenge.h"
#include "game/home/GameManager.h"
#include "game/home/NewGameAsk.h"
#include "game/home/SettingsPanel.h"
#include "game/ranking/LeaderBoardCtrl.h"
#include "game/record/GameKeeper.h"
#include "game/record/StatsPanel.h"
#include "game/shape/ShapeStorage.h"
#include "scene/MainArea.h"

namespace zel {

ScreenManagers BuildScreenManagers(GameSceneRefs& refs) {
    Scene& scene = *refs.scene;

    GameObject* gmObject = scene.CreateObject("GameManager", refs.managers);
    auto* gm = gmObject->AddComponent<GameManager>();
    auto* board = gmObject->AddComponent<LeaderBoardCtrl>();
    gm->leaderBoardCtrl = board;
    if (refs.deployment) board->leaderboard = &refs.deployment->leaderboard;
    refs.gameManager = gm;
    auto* keeper = scene.CreateObject("GameKeeper", refs.managers)->AddComponent<GameKeeper>();
    refs.gameKeeper = keeper;
    gm->keeper = keeper;
    if (refs.grid) refs.grid->keeper = keeper;
    if (refs.shapeStorage) refs.shapeStorage->keeper = keeper;
    // Play and Replay ask first when they would end a game that could go on.
    auto* ask = scene.CreateObject("NewGameAsk", refs.managers)->AddComponent<NewGameAsk>();
    ask->gameManager = gm;
    ask->keeper = keeper;
    // The daily challenge's game has a keeper of its own; the board is lent to it while a
    // daily game is played.
    auto* dailyKeeper = scene.CreateObject("DailyKeeper", refs.managers)->AddComponent<GameKeeper>();
    auto* daily = scene.CreateObject("DailyChallenge", refs.managers)->AddComponent<DailyChallenge>();
    daily->gameManager = gm;
    daily->mainKeeper = keeper;
    daily->dailyKeeper = dailyKeeper;
    daily->grid = refs.grid;
    daily->tray = refs.shapeStorage;
    daily->Home = refs.home;
    // Between the score and the board, so the player knows which game the board holds.
    // The crown keeps the main best: a daily game's score counts toward it as any game's
    // does (it is the one best the score keeper raises and stores), while the daily
    // challenge's own best is over every day's game, not today's, and stands on home.
    if (refs.topBar) {
        Text* badge = AddLabel(scene, refs.topBar, "DailyBadge", {0, main_area::kTopBarY - 128}, {700, 56},
                               N_("Daily challenge"), 40, false, kGold);
        badge->translate = true;
        badge->shrinkToFit = true;
        badge->gameObject().SetActive(false);
        daily->badge = &badge->gameObject();
    }
    daily->board = board;
    if (refs.deployment) daily->leaderboard = &refs.deployment->leaderboard;
    board->dailyToday = [daily] { return daily->active() && !daily->day().empty() ? daily->day() : daily->TodayUtc(); };
    gm->daily = daily;
    refs.daily = daily;
    auto* statsPanel = scene.CreateObject("StatsPanel", refs.managers)->AddComponent<StatsPanel>();
    statsPanel->keeper = keeper;
    refs.statsPanel = statsPanel;

    gm->Pause = refs.pause;
    gm->MainGame = refs.mainGame;
    gm->InstructionGame = refs.instructionGame;
    gm->Home = refs.home;
    gm->Ranking = refs.ranking;
    gm->GameOverPanel = refs.gameOverPanel;
    if (refs.heart) gm->Heart = refs.heart->GetComponent<Image>();
    // In tutorial mode a run start during the first step must bring that step back, which
    // needs the restart flag off from launch; a launch into the main game sets it on.
    gm->checkInstr = false;

    // The settings panel's switchboard lives with the managers, so the player's look is
    // applied at launch while the panel itself is still hidden.
    auto* settings = scene.CreateObject("SettingsPanel", refs.managers)->AddComponent<SettingsPanel>();
    refs.settingsPanel = settings;
    return {gm, board, ask, daily, statsPanel, settings};
}

}  // namespace zel
