// What the screens' builders share: the look of a button, a switch pair and a panel over a
// dimmed window, and the managers the screens' controls are bound to.
#pragma once

#include <functional>
#include <string>

#include "engine/ui.h"
#include "scene/GameScene.h"

namespace zel {

class DailyChallenge;
class GameOver;
class NewGameAsk;

// The screens' text colours.
inline constexpr Color kWhite = Color::Rgb(255, 255, 255);
inline constexpr Color kGold = Color::Rgb(250, 204, 45);
inline constexpr Color kDark = Color::Rgb(30, 36, 68);

struct ScreenBuilder {
    GameSceneRefs& refs;
    Scene& scene;
    const GameArt& art;

    // A rounded button: picture, optional icon on the left (or centred without a label),
    // optional label; bound to `operation`.
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const char* picture,
                       const char* icon, const std::string& label, float fontSize, const std::string& operation,
                       std::function<void()> onClick);

    // A dimmer over the whole window that also keeps presses off whatever lies below
    // the panel.
    void Shade(GameObject* area);

    // The panel picture of `size` at the centre of `area`, over a shade.
    GameObject* Panel(GameObject* area, Vec2 size);

    // A switch pair: the On button shown, the Off button hidden, at the same place. The
    // visible button calls the handler that flips it.
    void SwitchPair(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const char* onIcon,
                    const char* offIcon, const std::string& label, Button*& on, Button*& off,
                    const std::string& offOperation, std::function<void()> callOff, const std::string& onOperation,
                    std::function<void()> callOn);
};

// The managers the screens' controls call, made before any screen.
struct ScreenManagers {
    GameManager* gameManager = nullptr;
    LeaderBoardCtrl* leaderBoardCtrl = nullptr;
    NewGameAsk* newGameAsk = nullptr;
    DailyChallenge* daily = nullptr;
    StatsPanel* statsPanel = nullptr;
    SettingsPanel* settingsPanel = nullptr;
};

// Each screen's builder (screens/<Name>.cpp), in the order BuildScreens calls them: the
// order fixes which screen is drawn over which.
ScreenManagers BuildScreenManagers(GameSceneRefs& refs);
void BuildHomeScreen(ScreenBuilder& b, const ScreenManagers& m);
void BuildPauseScreen(ScreenBuilder& b, const ScreenManagers& m);
GameOver* BuildGameOverScreen(ScreenBuilder& b);
void BuildRankingScreen(ScreenBuilder& b, const ScreenManagers& m, GameOver* gameOver);
void BuildStatisticsScreen(ScreenBuilder& b, const ScreenManagers& m);
void BuildNoSpaceScreen(ScreenBuilder& b);
void BuildSettingsScreen(ScreenBuilder& b, const ScreenManagers& m);
void BuildNewGameAskScreen(ScreenBuilder& b, const ScreenManagers& m);
void BuildNoticeStrip(ScreenBuilder& b);

}  // namespace zel
