// The start-up every front end shares (the window, the scripted mode and the page): the
// log, the generator, the deployment settings and the game's pictures, the services a
// scene runs on, assembled the same way from the backends each front end brings, and the
// building of the game on them. It compiles for the browser too; what only the desktop
// programs have (files, libcurl, threads) comes from app/DesktopSetup.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics.h"
#include "engine/files.h"
#include "engine/handover.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/services.h"
#include "engine/text.h"
#include "engine/writer.h"

#include "game/config/DeploymentSettings.h"
#include "scene/ArtPainter.h"
#include "scene/GameArt.h"
#include "scene/GameScene.h"

namespace zel {

class Scene;

// The command line of the desktop program's modes (see Usage in main.cpp).
struct AppOptions {
    std::string dataDir;     // empty: the mode's default (headless: a fresh temporary folder)
    std::string configPath;  // empty: zellora.config.json beside the program or here
    std::uint32_t seed = 1;
    bool seedGiven = false;
    LocalDateTime clock{};
    bool clockGiven = false;
    std::string scriptPath;  // empty or "-": headless reads standard input, the window none
    int frames = 0;          // window: run this many frames (after the script) and quit
    std::string screenshotPath;  // window: with frames, a PNG of the last frame
    std::string replayPath;      // play this replay (docs/scripted-runs.md) instead of a game
    int windowW = 540, windowH = 960;  // window: its size in screen points
    bool windowGiven = false;          // --window: that size (still fitted to the screen), not the remembered one
};

// A start-up that cannot go on; the runners print it and exit with status 2.
struct SetupError {
    std::string message;
};

// The local date and time now (the window's and the page's clock when none is given).
LocalDateTime LocalNow();
// The date and time now on the UTC calendar: the daily challenge's days are the
// leaderboard service's.
LocalDateTime UtcNow();

// Runs a front end: a start-up that cannot go on (SetupError, or any other exception,
// such as a file system error) prints one line naming the cause and answers 2.
int RunReportingFailures(const std::function<int()>& run);

// What a front end plugs into the shared start-up: where the player's data is kept, the
// devices the leaderboard talks through, and where the game finds its languages. A front
// end fills what it has; what is left empty the game does without.
struct AppBackends {
    std::unique_ptr<DiskWriter> writer;  // null: the store and the folders write by themselves
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<TextFolder> replays;  // null: finished games are not kept as replays
    std::unique_ptr<TextFolder> daily;    // the daily game's moves, replays and games to send
    // Where SDK threads post their notifications (null: the scene's own queue) and the
    // analytics SDK (null: none). The queue outlives the SDK.
    std::unique_ptr<NotificationQueue> notifications;
    std::unique_ptr<AnalyticsSdk> analytics;
    // The leaderboard's HTTP, digest and cipher, and Unicode.
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Cipher> cipher;
    std::unique_ptr<UnicodeText> unicode;
    std::vector<std::string> systemLanguages;  // the player's wish, most wanted first
    std::function<std::string(const std::string& language)> catalogue;
    // The notice over the game when a save fails: false, "Could not save your progress"
    // (the reason, long and naming the file, is in the log); true, "Could not save: "
    // with the store's short reason (a browser's full storage, which the player can free).
    bool saveNoticeGivesReason = false;
};

// What every front end owns the same way. A front end makes it, sets its log's echo and
// the deployment settings, hands over its backends with Use, then makes the services for
// its scene and builds the game:
//
//     AppSetup setup(seed);
//     setup.deployment = ...;                       // the settings file the front end found
//     setup.Use(assetDir, std::move(backends));     // the backends may use setup.log
//     Scene scene(setup.MakeServices(audio, url, text, LocalNow()));
//     GameSceneRefs refs = setup.Build(scene);
class AppSetup {
public:
    explicit AppSetup(std::uint32_t seed) : random(seed) {}
    virtual ~AppSetup();
    AppSetup(const AppSetup&) = delete;
    AppSetup& operator=(const AppSetup&) = delete;

    // The game's data folder (the shape catalogue, the pictures' files) and the front
    // end's backends. The game's keys that two copies of the store merge are set here.
    void Use(const std::string& assetDir, AppBackends backends);
    // The services for a scene on these devices, starting at `clock`.
    Services MakeServices(AudioDevice& audio, UrlOpener& url, TextInputDevice& text, LocalDateTime clock);
    // Builds the game into `scene`; a failed save or write is told over it from then on.
    // A broken shape catalogue throws SetupError.
    GameSceneRefs Build(Scene& scene);

    Log log;
    Random random;
    DeploymentSettings deployment;
    std::string assetDir;
    std::unique_ptr<GameArt> art;
    ArtPainter painter;
    AppBackends backends;

protected:
    // Lets go of the backends in the order they depend on each other: the SDK before the
    // queue it posts to, the folders before the store (the page keeps them in it), both
    // before the writer, which writes what still waits. The scene the notices went to is
    // gone by then.
    void Close();
};

}  // namespace zel
