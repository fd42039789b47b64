// The desktop program's start-up: the game's data and settings found on disk, the
// player's data folder and the devices the window and the scripted mode share.
#include "app/DesktopSetup.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>

#include <unistd.h>

#include "app/QuitSignals.h"
#include "app/ScriptDriver.h"
#include "engine/files.h"
#include "engine/prefs.h"
#include "game/record/Replay.h"
#include "game/config/Languages.h"
#include "game/shape/ShapeCatalogue.h"
#include "engine/log.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/disk/DiskTextFolder.h"
#include "platform/disk/FilePreferenceStore.h"
#include "platform/openssl/OpenSslCipher.h"
#include "platform/utf8proc/Utf8procText.h"
#include "platform/headless/LocalAnalyticsFile.h"
#include "platform/threads/LocalAnalytics.h"
#include "platform/threads/LockedQueue.h"
#include "platform/threads/ThreadDiskWriter.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

// Whether a file is there; a path that can't even be looked at (a loop of symbolic
// links, a folder that can't be entered) stops the start with its name and reason.
bool IsThere(const fs::path& p) {
    std::error_code ec;
    const bool there = fs::exists(p, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) throw SetupError{p.string() + ": " + ec.message()};
    return there;
}

bool HoldsGameData(const fs::path& dir) { return IsThere(fs::path(DefaultShapeCataloguePath(dir.string()))); }

fs::path ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// The leaderboard's devices. A CA file that can't be read is said in an error line (every
// request will then fail).
void AddLeaderBoardDevices(const LeaderBoardSettings& settings, Log& log, AppBackends& b) {
    if (settings.enabled && !settings.caFile.empty()) {
        std::error_code ec;
        if (!fs::is_regular_file(settings.caFile, ec))
            log.Error("leaderboard: cannot read the CA file " + settings.caFile +
                      "; the service's certificate will not be trusted (tools/make_dev_certs.sh makes the local one)");
    }
    b.http = std::make_unique<CurlHttpClient>(settings.enabled ? settings.caFile : std::string());
    b.cipher = std::make_unique<OpenSslCipher>();
    b.unicode = std::make_unique<Utf8procText>();
}

}  // namespace

std::string FindAssetDir() {
    if (const char* env = std::getenv("ZELLORA_ASSETS")) {
        if (!HoldsGameData(env))
            throw SetupError{std::string("ZELLORA_ASSETS is ") + env + ", which holds no shapes/catalogue.json"};
        return env;
    }
    std::vector<fs::path> candidates{"assets"};
    if (const fs::path here = ProgramFolder(); !here.empty()) {
        candidates.push_back(here / "assets");
        candidates.push_back(here.parent_path() / "assets");
#ifdef ZELLORA_INSTALLED_DATA
        // An installed game (/usr/games/zellora) keeps its data where the package put it
        // (/usr/share/games/zellora), found from the program so any prefix works.
        candidates.push_back((here / ZELLORA_INSTALLED_DATA).lexically_normal());
#endif
    }
#ifdef ZELLORA_BUILD_DIR
    // The source tree only serves the programs of its own build tree: an installed game
    // never reads the checkout it was built from.
    const fs::path build = fs::path(ZELLORA_BUILD_DIR).lexically_normal();
    const fs::path from = ProgramFolder().lexically_normal();
    if (from.empty() || from.string().rfind(build.string(), 0) == 0) candidates.push_back(ZELLORA_ASSET_DIR);
#else
    candidates.push_back(ZELLORA_ASSET_DIR);
#endif
    std::string tried;
    for (const fs::path& c : candidates) {
        if (HoldsGameData(c)) return c.string();
        tried += (tried.empty() ? "" : ", ") + c.string();
    }
    throw SetupError{"no assets folder with shapes/catalogue.json (looked in " + tried +
                     "); set ZELLORA_ASSETS to the game's assets folder"};
}

std::string ReadCatalogue(const std::string& dir, const std::string& language) {
    std::ifstream in(fs::path(dir) / language / "LC_MESSAGES" / "zellora.mo", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The compiled catalogues: ZELLORA_LOCALE, else "locale" beside the program (the build's),
// else the system's (an installed game), else the build folder's.
std::string FindLocaleDir() {
    if (const char* env = std::getenv("ZELLORA_LOCALE")) return env;
    std::vector<fs::path> candidates;
    const fs::path here = ProgramFolder();
    if (!here.empty()) candidates.push_back(here / "locale");
#ifdef ZELLORA_INSTALLED_DATA
    // An installed game: PREFIX/share/locale beside PREFIX/share/games/zellora.
    if (!here.empty()) candidates.push_back((here / ZELLORA_INSTALLED_DATA / ".." / ".." / "locale").lexically_normal());
#endif
    candidates.push_back("/usr/share/locale");
    for (const fs::path& c : candidates)
        if (fs::exists(c / "de" / "LC_MESSAGES" / "zellora.mo")) return c.string();
    return ZELLORA_LOCALE_DIR;
}

DeploymentSettings LoadDeployment(const std::string& given, Log& log) {
    // A settings file that is there but is no regular file of a sane size stops the start.
    auto load = [&log](const std::string& path) {
        if (const std::string why = CheckInputFile(path, kMaxSettingsBytes); !why.empty())
            throw SetupError{"settings " + path + " " + why};
        return LoadDeploymentSettings(path, log);
    };
    if (!given.empty()) {
        IsThere(given);
        return load(given);
    }
    const fs::path here = ProgramFolder();
    std::vector<fs::path> candidates{here.empty() ? fs::path() : here / "zellora.config.json",
                                     fs::path("zellora.config.json")};
#ifdef ZELLORA_INSTALLED_DATA
    // The installed game's settings (store link, ad units) sit with its data.
    if (!here.empty()) candidates.push_back((here / ZELLORA_INSTALLED_DATA / "zellora.config.json").lexically_normal());
#endif
    for (const fs::path& p : candidates)
        if (!p.empty() && IsThere(p)) return load(p.string());
    return DeploymentSettings{};
}

std::string MakeTempName(const std::string& prefix) {
    std::error_code ec;
    fs::path dir = fs::temp_directory_path(ec);  // TMPDIR when set
    if (ec) dir = "/tmp";
    return (dir / (prefix + "-XXXXXX")).string();
}

std::string ReadReplayFile(const std::string& path, std::string& text) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return "cannot be read";
    if (!fs::is_regular_file(st)) return "not a regular file";
    const auto size = fs::file_size(path, ec);
    if (ec) return "cannot be read";
    if (size > Replay::kMaxBytes) return "larger than any replay (" + std::to_string(Replay::kMaxBytes) + " bytes)";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot be read";
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (text.size() > Replay::kMaxBytes) return "larger than any replay";
    return {};
}

std::istream* OpenScript(const std::string& path, std::ifstream& file) {
    if (path.empty() || path == "-") return nullptr;
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw SetupError{"cannot read script " + path + ": it is a folder"};
    file.open(path);
    if (!file) throw SetupError{"cannot read script " + path};
    return &file;
}

int RunScriptLines(std::istream& in, ScriptDriver& driver) {
    std::string line;
    int number = 0;
    while (!QuitSignal() && std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            driver.Run(line);
        } catch (const ScriptError& e) {
            std::cout.flush();
            std::fprintf(stderr, "zellora: script line %d: %s\n", number, e.message.c_str());
            return 2;
        }
    }
    std::cout.flush();
    if (const int signal = QuitSignal()) {
        std::fprintf(stderr, "zellora: %s: quitting\n", QuitSignalName(signal));
        return QuitStatus(signal);
    }
    return 0;
}

DesktopSetup::DesktopSetup(const AppOptions& opts, const Mode& mode)
    : AppSetup(opts.seedGiven || mode.replays ? opts.seed : static_cast<std::uint32_t>(std::time(nullptr))),
      localeDir(FindLocaleDir()) {
    const std::string assets = FindAssetDir();
    if (mode.echoLog)
        log.SetEcho([](const LogLine& l) {
            std::fprintf(stderr, "%s %s\n", l.level == LogLevel::Error ? "error:" : "info:", l.text.c_str());
        });
    dataDir = opts.dataDir.empty() ? mode.defaultDataDir : opts.dataDir;
    if (dataDir.empty()) {
        std::string tmpl = MakeTempName("zellora-run");
        if (!mkdtemp(tmpl.data())) throw SetupError{"cannot make a temporary data folder"};
        dataDir = tmpl;
        ownsDataDir_ = true;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) log.Error("cannot create the data folder " + dataDir + ": " + ec.message());
    AppBackends b;
    // On a device the forced writes go to a thread of their own; a scripted run writes at
    // once, so every run of a script makes the same calls in the same order.
    if (mode.sdkThreads) b.writer = std::make_unique<ThreadDiskWriter>();
    else b.writer = std::make_unique<SameThreadWriter>();
    b.prefs = std::make_unique<FilePreferenceStore>((fs::path(dataDir) / "prefs.json").string(), &log, b.writer.get());
    b.replays = std::make_unique<DiskTextFolder>((fs::path(dataDir) / "replays").string(), &log, b.writer.get());
    b.daily = std::make_unique<DiskTextFolder>((fs::path(dataDir) / "daily").string(), &log, b.writer.get());
    deployment = LoadDeployment(opts.configPath, log);
    AddLeaderBoardDevices(deployment.leaderboard, log, b);  // after the settings, which name the CA file
    // No analytics file named: the deployment has no analytics, and nothing is checked.
    const bool analyticsOn = !deployment.analyticsFile.empty();
    if (mode.sdkThreads) {
        b.notifications = std::make_unique<LockedQueue>();
        if (analyticsOn) b.analytics = std::make_unique<LocalAnalytics>(dataDir, deployment.analyticsFile);
    } else {
        b.notifications = std::make_unique<SameThreadQueue>();
        if (analyticsOn) b.analytics = std::make_unique<SameThreadAnalytics>(dataDir, deployment.analyticsFile);
    }
    b.systemLanguages = DesktopLanguages();
    b.catalogue = [dir = localeDir](const std::string& language) { return ReadCatalogue(dir, language); };
    Use(assets, std::move(b));
}

DesktopSetup::~DesktopSetup() {
    Close();  // the folder's last writes are done before it goes
    if (ownsDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
}

}  // namespace zel
