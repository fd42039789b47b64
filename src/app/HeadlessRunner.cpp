// The scripted headless mode: builds the game on headless devices through the shared
// start-up and feeds it the script's lines (standard input by default) through the
// script driver (see docs/scripted-runs.md for the format).
#include "app/HeadlessRunner.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/ScriptDriver.h"
#include "engine/scene.h"
#include "platform/headless/HeadlessDevices.h"

namespace zel {

namespace {

constexpr float kDt = 1.f / 60;

class HeadlessGame : public ScriptHost {
public:
    explicit HeadlessGame(const AppOptions& opts) : setup_(opts, AppSetup::Mode{}) {
        scene_ = std::make_unique<Scene>(setup_.MakeServices(audio_, url_, text_, opts.clock));
        scene_->SetScreenSize(1080, 1920);
        refs_ = setup_.Build(*scene_);
    }

    Scene& scene() override { return *scene_; }
    GameSceneRefs& refs() override { return refs_; }
    const GameArt& art() override { return *setup_.art; }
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
    AppSetup setup_;
    RecordingAudioDevice audio_;
    RecordingUrlOpener url_;
    RecordingTextInput text_;
    std::unique_ptr<Scene> scene_;
    GameSceneRefs refs_;
};

}  // namespace

int RunHeadless(const AppOptions& opts) {
    try {
        std::ifstream file;
        std::istream* script = OpenScript(opts.scriptPath, file);
        HeadlessGame game(opts);
        ScriptDriver driver(game, std::cout, script == nullptr, &game.audio(), &game.url());
        return RunScriptLines(script ? *script : std::cin, driver);
    } catch (const SetupError& e) {
        std::fprintf(stderr, "zellora: %s\n", e.message.c_str());
        return 2;
    }
}

}  // namespace zel
