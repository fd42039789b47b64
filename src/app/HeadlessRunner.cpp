// The scripted headless mode: builds the game on headless devices and feeds it the
// script's lines through the script driver (see docs/scripted-runs.md for the format).
#include "app/HeadlessRunner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include <unistd.h>

#include "app/AppSetup.h"
#include "app/ScriptDriver.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/config/DeploymentSettings.h"
#include "game/config/GameSettings.h"
#include "platform/headless/HeadlessDevices.h"
#include "scene/GameScene.h"

namespace zel {

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.f / 60;

class HeadlessGame : public ScriptHost {
public:
    explicit HeadlessGame(const HeadlessOptions& opts) : random_(opts.seed), art_(FindAssetDir()) {
        dataDir_ = opts.dataDir;
        if (dataDir_.empty()) {
            char tmpl[] = "/tmp/zellora-run-XXXXXX";
            if (!mkdtemp(tmpl)) throw ScriptError{"cannot make a temporary data folder"};
            dataDir_ = tmpl;
            ownsDataDir_ = true;
        }
        std::error_code ec;
        fs::create_directories(dataDir_, ec);
        prefs_ = std::make_unique<FilePreferenceStore>((fs::path(dataDir_) / "prefs.json").string(), &log_);
        deployment_ = LoadDeployment(opts.configPath, log_);
        Services s;
        s.audio = &audio_;
        s.prefs = prefs_.get();
        s.log = &log_;
        s.random = &random_;
        s.url = &url_;
        s.textInput = &text_;
        s.startClock = opts.clock;
        s.appIdentifier = deployment_.appIdentifier;
        GameConfig::Reset();
        scene_ = std::make_unique<Scene>(s);
        scene_->SetScreenSize(1080, 1920);
        refs_ = BuildGameScene(*scene_, art_, deployment_);
    }
    ~HeadlessGame() override {
        scene_.reset();
        prefs_.reset();
        GameConfig::Reset();
        if (ownsDataDir_) {
            std::error_code ec;
            fs::remove_all(dataDir_, ec);
        }
    }

    Scene& scene() override { return *scene_; }
    GameSceneRefs& refs() override { return refs_; }
    const GameArt& art() override { return art_; }
    void Frames(int count) override {
        for (int i = 0; i < count; ++i) scene_->Frame(kDt);
    }
    void Pointer(PointerPhase phase, Vec2 virtualScreen) override {
        scene_->PushPointer(phase, virtualScreen);  // the headless screen is the virtual one
        scene_->Frame(kDt);
    }
    RecordingAudioDevice& audio() { return audio_; }
    RecordingUrlOpener& url() { return url_; }

private:
    std::string dataDir_;
    bool ownsDataDir_ = false;
    Log log_;
    Random random_;
    RecordingAudioDevice audio_;
    RecordingUrlOpener url_;
    RecordingTextInput text_;
    std::unique_ptr<FilePreferenceStore> prefs_;
    GameArt art_;
    DeploymentSettings deployment_;
    std::unique_ptr<Scene> scene_;
    GameSceneRefs refs_;
};

}  // namespace

int RunHeadless(const HeadlessOptions& opts) {
    std::ifstream file;
    std::istream* in = &std::cin;
    const bool fromStdin = opts.scriptPath.empty() || opts.scriptPath == "-";
    if (!fromStdin) {
        file.open(opts.scriptPath);
        if (!file) {
            std::fprintf(stderr, "zellora: cannot read script %s\n", opts.scriptPath.c_str());
            return 2;
        }
        in = &file;
    }
    std::unique_ptr<HeadlessGame> game;
    try {
        game = std::make_unique<HeadlessGame>(opts);
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "zellora: %s\n", e.message.c_str());
        return 2;
    }
    ScriptDriver driver(*game, std::cout, fromStdin, &game->audio(), &game->url());
    return RunScriptLines(*in, driver);
}

}  // namespace zel
