// The scripted headless mode: builds the game on headless devices through the shared
// start-up and feeds it the script's lines (standard input by default) through the
// script driver (see docs/scripted-runs.md for the format).
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "app/DesktopSetup.h"
#include "app/FramePacing.h"
#include "app/QuitSignals.h"
#include "app/ScriptDriver.h"
#include "engine/scene.h"
#include "game/record/Replay.h"
#include "game/rules/ReplayCheck.h"
#include "game/shape/ShapeCatalogue.h"
#include "platform/headless/HeadlessDevices.h"

namespace zel {

namespace {

class HeadlessGame : public ScriptHost {
public:
    explicit HeadlessGame(const AppOptions& opts) : setup_(opts, DesktopSetup::Mode{}) {
        Services services = setup_.MakeServices(audio_, url_, text_, opts.clock);
        services.watchOnly = !opts.replayPath.empty();
        scene_ = std::make_unique<Scene>(std::move(services));
        scene_->SetScreenSize(VirtualScreen::kWidth, VirtualScreen::kHeight);  // the scripts' screen itself
        refs_ = setup_.Build(*scene_);
    }

    Scene& scene() override { return *scene_; }
    GameSceneRefs& refs() override { return refs_; }
    const GameArt& art() override { return *setup_.art; }
    void Frames(int count) override {
        for (int i = 0; i < count && !QuitSignal(); ++i) scene_->Frame(kScriptFrameSeconds);
    }
    void Pointer(PointerPhase phase, Vec2 virtualScreen) override {
        scene_->PushPointer(phase, virtualScreen, pointerKind);  // the headless screen is the virtual one
        scene_->Frame(kScriptFrameSeconds);
    }
    // The network runs in real time while the script's frames do not: step frames,
    // giving the transfers real time between them, until every request is answered.
    void Settle(double maxSeconds) override {
        HttpClient* http = setup_.backends.http.get();
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (http->Pending() > 0 && std::chrono::steady_clock::now() < until) {
            http->WaitForActivity(20);
            scene_->Frame(kScriptFrameSeconds);
        }
        scene_->Frame(kScriptFrameSeconds);  // the frame in which the last completion is handed over
    }
    RecordingAudioDevice& audio() { return audio_; }
    RecordingUrlOpener& url() { return url_; }

private:
    DesktopSetup setup_;
    RecordingAudioDevice audio_;
    RecordingUrlOpener url_;
    RecordingTextInput text_;
    std::unique_ptr<Scene> scene_;
    GameSceneRefs refs_;
};

// Plays a replay through on a fresh data folder that starts in the main game, and prints
// the final state as one dump line. Waits between placements are shortened: they change
// nothing in the game.
int RunReplay(const AppOptions& given) {
    namespace fs = std::filesystem;
    std::string text, why = ReadReplayFile(given.replayPath, text);
    Replay replay;
    if (why.empty()) why = Replay::Parse(text, replay);
    if (!why.empty()) {
        std::fprintf(stderr, "zellora: replay %s: %s\n", given.replayPath.c_str(), why.c_str());
        return 2;
    }
    std::string tmpl = MakeTempName("zellora-replay");
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "zellora: cannot make a temporary data folder\n");
        return 2;
    }
    AppOptions opts = given;
    opts.dataDir = tmpl;
    {
        // A best score of 1 opens the main game instead of the first-run tutorial.
        std::ofstream prefs(fs::path(opts.dataDir) / "prefs.json");
        prefs << "{\"HighScore\": 1}\n";
    }
    const std::string script = replay.RunScript(60) + "wait 2.5\ndump\n";
    const int status = RunReportingFailures([&] {
        HeadlessGame game(opts);
        ScriptDriver driver(game, std::cout, false, &game.audio(), &game.url());
        std::istringstream in(script);
        return RunScriptLines(in, driver);
    });
    std::error_code ec;
    fs::remove_all(opts.dataDir, ec);
    return status;
}

}  // namespace

int RunVerify(const std::string& path) {
    std::string text, why = ReadReplayFile(path, text);
    if (!why.empty()) {
        std::fprintf(stderr, "zellora: replay %s: %s\n", path.c_str(), why.c_str());
        return 2;
    }
    std::vector<PieceShape> catalogue;
    try {
        catalogue = ToPieceShapes(LoadShapeCatalogue(DefaultShapeCataloguePath(FindAssetDir())));
    } catch (const SetupError& e) {
        std::fprintf(stderr, "zellora: %s\n", e.message.c_str());
        return 2;
    } catch (const ShapeCatalogueError& e) {
        std::fprintf(stderr, "zellora: %s\n", e.what());
        return 2;
    }
    const ReplayVerdict v = CheckReplay(text, catalogue);
    if (!v.accepted) {
        std::fprintf(stderr, "zellora: replay %s: %s\n", path.c_str(), v.reason.c_str());
        return 2;
    }
    std::printf("%s\n", VerdictJson(v).c_str());
    return 0;
}

int RunHeadless(const AppOptions& opts) {
    if (!opts.replayPath.empty()) return RunReplay(opts);
    return RunReportingFailures([&] {
        std::ifstream file;
        std::istream* script = OpenScript(opts.scriptPath, file);
        InstallQuitSignals();
        HeadlessGame game(opts);
        ScriptDriver driver(game, std::cout, script == nullptr, &game.audio(), &game.url());
        return RunScriptLines(script ? *script : std::cin, driver);
    });
}

}  // namespace zel
