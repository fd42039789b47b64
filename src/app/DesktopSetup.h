// The start-up of the desktop program's two front ends, the window and the scripted
// mode: the game's data found on disk, the player's data in a folder (written in order,
// on a thread of its own in the window), the leaderboard on libcurl and OpenSSL, and the
// reading of a script's lines. The shared part is AppSetup.
#pragma once

#include <fstream>
#include <istream>
#include <memory>
#include <string>

#include "app/AppSetup.h"

namespace zel {

class ScriptDriver;

// ZELLORA_ASSETS when set, else the first of ./assets, the program's folder's assets (or
// ../assets), the installed data folder (../share/games/zellora from /usr/games) and, for
// a program of the build tree, the source tree's, that holds the shape catalogue. Throws SetupError
// naming the folder(s) when none holds the game's data.
std::string FindAssetDir();
// The file given, else zellora.config.json beside the program, in the working folder or in
// the installed data folder, else the built-in defaults.
DeploymentSettings LoadDeployment(const std::string& given, Log& log);
// A mkdtemp template for a folder named PREFIX-XXXXXX in the system's temporary folder
// (TMPDIR when it is set).
std::string MakeTempName(const std::string& prefix);
// Reads a replay file whole into `text`; answers why it can't be (not a regular file,
// larger than any replay, unreadable), or an empty text.
std::string ReadReplayFile(const std::string& path, std::string& text);
// The script file to run: null when there is none (empty or "-"). Throws SetupError when
// it can't be read.
std::istream* OpenScript(const std::string& path, std::ifstream& file);
// Feeds every line to the driver, skipping comments and blank lines. Answers 0, or 2
// after printing the line number and the reason of the first line that can't be run.
int RunScriptLines(std::istream& in, ScriptDriver& driver);

// The shared start-up on the desktop's backends: assets, deployment settings, data folder
// with its preference store, replays and daily folders, the leaderboard's devices
// (HTTP on libcurl trusting the settings' CA file besides the system's, digest and cipher
// on OpenSSL, Unicode on utf8proc), the analytics SDK, the translations beside the program.
class DesktopSetup : public AppSetup {
public:
    // Where the two modes differ.
    struct Mode {
        std::string defaultDataDir;  // used without --data-dir; empty: a fresh temporary folder, removed at the end
        bool replays = true;         // false: without --seed the generator starts from the clock
        bool echoLog = false;        // log lines also go to standard error as they come
        // true: the writes and the analytics check run on threads of their own, as on a
        // device; false: at once on the frame thread, so a scripted run is the same every time.
        bool sdkThreads = false;
    };
    // Throws SetupError.
    DesktopSetup(const AppOptions& opts, const Mode& mode);
    ~DesktopSetup() override;

    std::string localeDir;  // <language>/LC_MESSAGES/zellora.mo
    std::string dataDir;

private:
    bool ownsDataDir_ = false;
};

}  // namespace zel
