// The scene assembly: which objects the game has, where they sit, and how they are wired.
// One function builds the whole game (BuildGameScene): the window, the headless scripted
// mode and the page reach it through app/AppSetup, and the tests use it too. Layout is in
// design units of a 1080 x 1920 portrait frame: the canvas is centred on the origin, x to
// the right, y up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/VirtualScreen.h"
#include "engine/scene.h"
#include "game/shape/ShapeData.h"
#include "scene/GameArt.h"

namespace zel {

class Grid;
class ShapeStorage;
class ScoreManager;
class AudioManager;
class GameManager;
class CameraShake;
class GridInstruc;
class ShapeStorageInstr;
class AdmobManager;
class KeyboardPlay;
class FocusRing;
class ReaderCues;
class Notice;
class DailyChallenge;
class GameKeeper;
class StatsPanel;
class LeaderBoardCtrl;
class SettingsPanel;
class FireBaseManager;
class HouseAds;
struct DeploymentSettings;

// The canvas is laid out on the virtual screen.
inline constexpr float kDesignWidth = VirtualScreen::kWidth;
inline constexpr float kDesignHeight = VirtualScreen::kHeight;
// Design units per world unit: the canvas is scaled by 1/10, so camera shakes and
// pop-up moves given in world units are ten design units each.
inline constexpr float kCanvasScale = 0.1f;

// Everything the builders make that others need to reach. Each builder fills its part.
struct GameSceneRefs {
    Scene* scene = nullptr;
    const GameArt* art = nullptr;
    const DeploymentSettings* deployment = nullptr;

    // Base (BuildBase).
    GameObject* camera = nullptr;
    Camera* uiCamera = nullptr;
    GameObject* canvas = nullptr;
    GameObject* mainGame = nullptr;         // the main game area
    GameObject* instructionGame = nullptr;  // the tutorial area
    GameObject* topBar = nullptr;           // score, best score, heart, pause button
    GameObject* popUps = nullptr;           // score and combo pop-ups: over the game, under every panel
    GameObject* home = nullptr;
    GameObject* pause = nullptr;
    GameObject* noSpace = nullptr;
    GameObject* ranking = nullptr;
    GameObject* gameOverPanel = nullptr;
    GameObject* managers = nullptr;  // game manager, ad manager (not drawn)
    AudioManager* audioManager = nullptr;

    // Main area and score keeper (BuildMainArea).
    CameraShake* cameraShake = nullptr;
    Grid* grid = nullptr;
    ShapeStorage* shapeStorage = nullptr;
    ScoreManager* scoreManager = nullptr;
    GameObject* heart = nullptr;
    std::vector<ShapeData>* catalogue = nullptr;

    // Screens (BuildScreens) and tutorial (BuildTutorialArea).
    GameManager* gameManager = nullptr;
    GameObject* inputRanking = nullptr;
    GameObject* leaderBoard = nullptr;
    Notice* notice = nullptr;  // short messages over every screen (game/common/Notice.h)
    GameKeeper* gameKeeper = nullptr;
    DailyChallenge* daily = nullptr;
    GameObject* stats = nullptr;  // the statistics panel's area
    GameObject* newGameAsk = nullptr;  // the question before Play or Replay ends a game
    StatsPanel* statsPanel = nullptr;
    LeaderBoardCtrl* leaderBoardCtrl = nullptr;
    GameObject* settings = nullptr;  // the settings panel's area
    SettingsPanel* settingsPanel = nullptr;
    GridInstruc* gridInstruc = nullptr;
    ShapeStorageInstr* shapeStorageInstr = nullptr;

    // Keyboard play (BuildKeyboardPlay).
    KeyboardPlay* keyboardPlay = nullptr;
    FocusRing* focusRing = nullptr;
    ReaderCues* readerCues = nullptr;  // the game in words (game/access/ReaderCues.h)

    // Advertising and analytics (BuildAds).
    GameObject* adsCanvas = nullptr;  // drawn over the game's canvas
    HouseAds* houseAds = nullptr;
    AdmobManager* admobManager = nullptr;
    FireBaseManager* fireBaseManager = nullptr;
};

// Camera, canvas, the empty area and panel objects in draw order, and the audio manager
// with its two players and every clip.
void BuildBase(Scene& scene, const GameArt& art, GameSceneRefs& refs);

// The keyboard's piece play and focus ring over every screen's controls; after the areas
// and screens, so the ring is drawn over them.
void BuildKeyboardPlay(GameSceneRefs& refs);

// The whole game, loaded and awake, with the shipped shape catalogue; the first frame
// starts it. A broken catalogue throws ShapeCatalogueError.
GameSceneRefs BuildGameScene(Scene& scene, const GameArt& art, const DeploymentSettings& deployment);

// The same game on a catalogue of one's own (tests give a few shapes), and a look at the
// built objects before they wake (a test moves a tray slot there).
struct GameSceneOptions {
    std::vector<ShapeData> catalogue;
    std::function<void(GameSceneRefs&)> beforeWake;
};
GameSceneRefs BuildGameScene(Scene& scene, const GameArt& art, const DeploymentSettings& deployment,
                             GameSceneOptions options);

// Helpers for builders.
GameObject* MakeRect(Scene& scene, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size);
Image* AddImage(GameObject* o, const Sprite* sprite, bool raycast = false);
Text* AddLabel(Scene& scene, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
               const std::string& text, float fontSize, bool rich = true, Color color = {});

}  // namespace zel
