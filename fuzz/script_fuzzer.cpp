// Fuzzing target for the script reader: every line of an input is run by the script
// driver against a freshly built headless game, so a line that crashes, reads out of
// bounds or overflows is found with the input that shows it. The host keeps each case
// quick: a frame count runs at most a few frames, and waiting for the network is one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

#include "app/DesktopSetup.h"
#include "app/ScriptDriver.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "platform/headless/HeadlessDevices.h"

namespace {

using namespace zel;

// What does not change from case to case (assets, pictures, settings) is loaded once;
// each case gets an empty store in memory (the file store has its own target) and a
// scene built afresh, so it replays on its own.
DesktopSetup& Setup() {
    static DesktopSetup* setup = [] {
        // The built-in settings: no leaderboard service to wait for. An empty settings file
        // of its own (a device such as /dev/null is refused as settings).
        static std::string config = MakeTempName("zellora-fuzz-settings");
        const int fd = mkstemp(config.data());
        if (fd >= 0) {
            (void)!write(fd, "{}\n", 3);
            close(fd);
        }
        AppOptions o;
        o.configPath = config;
        return new DesktopSetup(o, DesktopSetup::Mode{});
    }();
    return *setup;
}

class FuzzGame : public ScriptHost {
public:
    FuzzGame() : setup_(Setup()) {
        Services services = setup_.MakeServices(audio_, url_, text_, LocalDateTime{});
        services.prefs = &prefs_;
        scene_ = std::make_unique<Scene>(services);
        scene_->SetScreenSize(VirtualScreen::kWidth, VirtualScreen::kHeight);
        refs_ = setup_.Build(*scene_);
    }
    ~FuzzGame() override { scene_.reset(); }
    Scene& scene() override { return *scene_; }
    GameSceneRefs& refs() override { return refs_; }
    const GameArt& art() override { return *setup_.art; }
    void Frames(int count) override {
        for (int i = 0; i < count && i < 3; ++i) scene_->Frame(1.f / 60);
    }
    void Pointer(PointerPhase phase, Vec2 virtualScreen) override {
        scene_->PushPointer(phase, virtualScreen);
        scene_->Frame(1.f / 60);
    }
    void Settle(double) override { scene_->Frame(1.f / 60); }
    RecordingAudioDevice& audio() { return audio_; }
    RecordingUrlOpener& url() { return url_; }

private:
    DesktopSetup& setup_;
    MemoryPreferenceStore prefs_;
    RecordingAudioDevice audio_;
    RecordingUrlOpener url_;
    RecordingTextInput text_;
    std::unique_ptr<Scene> scene_;
    GameSceneRefs refs_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzGame game;
    std::ostringstream out;
    ScriptDriver driver(game, out, false, &game.audio(), &game.url());
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    // The same reading as a scripted run; a malformed line ends the case as it ends a run.
    RunScriptLines(in, driver);
    return 0;
}
