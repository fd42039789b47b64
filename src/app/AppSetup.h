// Start-up the headless mode and the window share, so both find the same assets,
// settings and data folder, seed the game alike and read a script's lines alike: the
// command line's options, the services every front end builds the same way, and the
// building of the game scene on them.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "engine/analytics.h"
#include "engine/handover.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/services.h"
#include "engine/http.h"
#include "engine/services.h"
#include "engine/text.h"
#include "engine/writer.h"

#include "game/config/DeploymentSettings.h"
#include "scene/ArtPainter.h"
#include "scene/GameArt.h"
#include "scene/GameScene.h"

namespace zel {

class FilePreferenceStore;
class DiskTextFolder;
class Scene;
class ScriptDriver;

// The command line of both modes (see Usage in main.cpp).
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

// ZELLORA_ASSETS when set, else the first of ./assets, the program's folder's assets (or
// ../assets), the installed data folder (../share/games/zellora from /usr/games) and, for
// a program of the build tree, the source tree's, that holds the shape catalogue. Throws SetupError
// naming the folder(s) when none holds the game's data.
std::string FindAssetDir();
// The file given, else zellora.config.json beside the program, in the working folder or in
// the installed data folder, else the built-in defaults.
DeploymentSettings LoadDeployment(const std::string& given, Log& log);
// The local date and time now (the window's clock when none is given).
LocalDateTime LocalNow();
// A mkdtemp template for a folder named PREFIX-XXXXXX in the system's temporary folder
// (TMPDIR when it is set).
std::string MakeTempName(const std::string& prefix);
LocalDateTime UtcNow();
// Reads a replay file whole into `text`; answers why it can't be (not a regular file,
// larger than any replay, unreadable), or an empty text.
std::string ReadReplayFile(const std::string& path, std::string& text);
// The script file to run: null when there is none (empty or "-"). Throws SetupError when
// it can't be read.
std::istream* OpenScript(const std::string& path, std::ifstream& file);
// The leaderboard's device services: HTTP on libcurl (trusting the settings' CA file
// besides the system's), digest and cipher on OpenSSL, Unicode on utf8proc.
struct LeaderBoardDevices {
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Cipher> cipher;
    std::unique_ptr<UnicodeText> unicode;
    void AddTo(Services& s) const {
        s.http = http.get();
        s.cipher = cipher.get();
        s.unicode = unicode.get();
    }
};
// A CA file that can't be read is said in an error line (every request will then fail).
LeaderBoardDevices MakeLeaderBoardDevices(const LeaderBoardSettings& settings, Log& log);

// Runs a front end: a start-up that cannot go on (SetupError, or any other exception,
// such as a file system error) prints one line naming the cause and answers 2.
int RunReportingFailures(const std::function<int()>& run);
// Feeds every line to the driver, skipping comments and blank lines. Answers 0, or 2
// after printing the line number and the reason of the first line that can't be run.
int RunScriptLines(std::istream& in, ScriptDriver& driver);

// What every front end owns the same way: log, random generator, data folder with its
// preference store, deployment settings, assets and the game's pictures.
class AppSetup {
public:
    // Where the front ends differ.
    struct Mode {
        std::string defaultDataDir;  // used without --data-dir; empty: a fresh temporary folder, removed at the end
        bool replays = true;         // false: without --seed the generator starts from the clock
        bool echoLog = false;        // log lines also go to standard error as they come
        // true: the analytics check runs on a thread of its own, as on a device; false: at
        // once on the frame thread, so a scripted run is the same every time.
        bool sdkThreads = false;
    };
    // Throws SetupError.
    AppSetup(const AppOptions& opts, const Mode& mode);
    ~AppSetup();
    AppSetup(const AppSetup&) = delete;
    AppSetup& operator=(const AppSetup&) = delete;

    // The services for a scene on these devices, starting at `clock`.
    Services MakeServices(AudioDevice& audio, UrlOpener& url, TextInputDevice& text, LocalDateTime clock);
    // Builds the game into `scene`. A broken shape catalogue throws SetupError.
    GameSceneRefs Build(Scene& scene);

    Log log;
    Random random;
    std::string assetDir, localeDir, dataDir;  // localeDir: <language>/LC_MESSAGES/zellora.mo
    std::unique_ptr<DiskWriter> writer;  // the store and the replays folder write through it, in order
    std::unique_ptr<FilePreferenceStore> prefs;
    std::unique_ptr<DiskTextFolder> replays;  // <data>/replays
    std::unique_ptr<DiskTextFolder> daily;    // <data>/daily: the daily game's moves, replays, games to send
    DeploymentSettings deployment;
    std::unique_ptr<GameArt> art;
    ArtPainter painter;
    LeaderBoardDevices devices;  // made after the settings, which name the CA file
    // Where SDK threads post their notifications, and the analytics SDK (the file named
    // by the deployment settings, in the data folder). The queue outlives the SDK.
    std::unique_ptr<NotificationQueue> notifications;
    std::unique_ptr<AnalyticsSdk> analytics;

private:
    bool ownsDataDir_ = false;
};

}  // namespace zel
