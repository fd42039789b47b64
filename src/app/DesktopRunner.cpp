// The desktop program's frame loop. Window events become the scene's pointer, text and
// focus events; a frame is stepped when something runs (routines, tweens, particles) or
// input arrived, and drawn only when what it shows changed. With nothing running the loop
// sleeps in the window's event wait, so an idle window costs no CPU. A script (the same
// commands as the headless mode's) runs first on the fixed 60 Hz clock. A replay
// (`--replay FILE`) is played the same way but paced to the clock on the wall, faster or
// slower with the keys, and paused with space.
#include "app/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <cmath>

#include "app/DesktopSetup.h"
#include "app/FramePacing.h"
#include "app/PictureCache.h"
#include "app/ProcessAge.h"
#include "app/QuitSignals.h"
#include "app/ScriptDriver.h"
#include "engine/VirtualScreen.h"
#include "engine/draw.h"
#include "engine/prefs.h"
#include "platform/disk/FilePreferenceStore.h"
#include "engine/scene.h"
#include "game/access/ReaderCues.h"
#include "game/common/Notice.h"
#include "game/record/Replay.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/speechd/SpeechDispatcherVoice.h"
#include "platform/sdl/SdlTextInput.h"
#include "platform/sdl/SdlUrlOpener.h"
#include "platform/sdl/SdlWindow.h"

namespace zel {

namespace {


double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class DesktopGame : public ScriptHost {
public:
    DesktopGame(const AppOptions& opts, sdl::SdlWindow& window, bool stats)
        : opts_(opts), window_(window), stats_(stats) {}
    ~DesktopGame() override {
        scene_.reset();  // components stop their sounds while the device is still open
        audio_.reset();
    }
    int Run();

    Scene& scene() override { return *scene_; }
    GameSceneRefs& refs() override { return refs_; }
    const GameArt& art() override { return *setup_->art; }
    void Frames(int count) override {
        for (int i = 0; i < count && !quit_ && !QuitSignal(); ++i) ScriptStep();
    }
    void Pointer(PointerPhase phase, Vec2 v) override {
        scene_->PushPointer(phase, FromVirtual(v), pointerKind);
        ScriptStep();
    }
    void Written() override { setup_->backends.writer->Flush(2); }
    // Frames go on, drawn as usual, while the network answers.
    void Settle(double maxSeconds) override {
        HttpClient* http = setup_->backends.http.get();
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (http->Pending() > 0 && !quit_ && std::chrono::steady_clock::now() < until) {
            http->WaitForActivity(16);
            Step(kScriptFrameSeconds);
        }
        Step(kScriptFrameSeconds);
    }

private:
    Vec2 FromVirtual(Vec2 v) const {
        return VirtualScreen::On(static_cast<float>(window_.width()), static_cast<float>(window_.height())).ToScreen(v);
    }
    void Build();
    bool Handle(const WindowEvent& e);  // true when the scene got input
    void PumpEvents();
    void Step(float dt);  // one scene frame, drawn when it changed
    void SpeakCues();     // the frame's words, while the player has spoken cues on
    void Draw(bool force);
    bool CaretOn() const { return (window_.ticks() / kCaretBlinkMs) % 2 == 0; }
    void Loop();
    void PrintStats() const;
    // A script's frame: at once, or for a replay when it is due on the wall clock.
    void ScriptStep();
    int PlayReplay(const Replay& replay);
    void ReplayKey(Key key);

    const AppOptions& opts_;
    sdl::SdlWindow& window_;
    std::unique_ptr<DesktopSetup> setup_;
    std::unique_ptr<PictureCache> pictures_;
    std::unique_ptr<sdl::SdlAudioDevice> audio_;
    std::unique_ptr<sdl::SdlUrlOpener> url_;
    std::unique_ptr<speechd::SpeechDispatcherVoice> voice_;  // made at the first cue
    sdl::SdlTextInput textInput_;
    std::unique_ptr<Scene> scene_;
    GameSceneRefs refs_;
    DrawList shown_, next_;
    bool caretOn_ = true;
    bool quit_ = false;

    // Replay playback: paced frames, the speed (a power of two), paused.
    bool replay_ = false;
    int speed_ = 1;
    bool paused_ = false;
    std::chrono::steady_clock::time_point due_{};

    // Figures for the benchmarks.
    bool stats_;
    double firstPaintMs_ = -1;
    std::uint64_t stepped_ = 0, drawn_ = 0;
    double workMs_ = 0, workMaxMs_ = 0;
    double presentMs_ = 0;  // Present (with batching, the pixel work), not in the work
    double cpuMs_ = 0;      // CPU time of all the process's threads in frames, present included
    // Start-up phases, ms since process start: window open, scene built.
    double openedMs_ = -1, builtMs_ = -1;
};

void DesktopGame::Build() {
    // Scripted and screenshot runs replay: they always use the given seed.
    const bool replays = opts_.frames > 0 || !(opts_.scriptPath.empty() || opts_.scriptPath == "-");
    // A replay is watched on a fresh temporary data folder.
    AppOptions opts = opts_;
    if (!opts_.replayPath.empty()) opts.dataDir.clear();
    const std::string dataDir = opts_.replayPath.empty() ? sdl::SdlWindow::UserDataFolder() : std::string();
    setup_ = std::make_unique<DesktopSetup>(opts, DesktopSetup::Mode{dataDir, replays, true, true});
    audio_ = std::make_unique<sdl::SdlAudioDevice>(&setup_->log);
    url_ = std::make_unique<sdl::SdlUrlOpener>(&setup_->log);
    Services services = setup_->MakeServices(*audio_, *url_, textInput_, opts_.clockGiven ? opts_.clock : LocalNow());
    // The window's game time stands still while it rests, so dates come from the wall clock.
    if (!opts_.clockGiven) services.localNow = LocalNow;
    services.watchOnly = !opts_.replayPath.empty();
    scene_ = std::make_unique<Scene>(std::move(services));
    scene_->SetScreenSize(window_.width(), window_.height());
    pictures_ = std::make_unique<PictureCache>(setup_->painter, setup_->dataDir + "/pictures.cache",
                                               PictureCache::ProgramBuild(), &setup_->log);
    window_.StartDrawing(*pictures_, setup_->assetDir, &setup_->log);
    refs_ = setup_->Build(*scene_);
    // Spoken, the focus ring's control is told too; on the page the screen reader says it.
    if (refs_.readerCues) refs_.readerCues->sayFocus = true;
}

bool DesktopGame::Handle(const WindowEvent& e) {
    switch (e.kind) {
        case WindowEvent::Kind::Quit: quit_ = true; return false;
        case WindowEvent::Kind::Resized:
            scene_->SetScreenSize(window_.width(), window_.height());
            Draw(true);
            return true;
        case WindowEvent::Kind::Exposed: Draw(true); return false;
        case WindowEvent::Kind::Focus: scene_->PushFocus(e.focused); return true;
        case WindowEvent::Kind::Pointer:
            if (replay_) return false;  // the replay holds the pointer
            scene_->PushPointer(e.phase, e.position, e.pointerKind);
            return true;
        case WindowEvent::Kind::Key:
            if (replay_) {
                ReplayKey(e.key);
                return false;
            }
            scene_->PushKey(e.key);
            return true;
        case WindowEvent::Kind::Text: scene_->PushText(e.text); return true;
        case WindowEvent::Kind::Backspace: scene_->PushBackspace(); return true;
    }
    return false;
}

void DesktopGame::PumpEvents() {
    WindowEvent e;
    while (window_.PollEvent(e)) Handle(e);
}

void DesktopGame::Draw(bool force) {
    if (!scene_) return;
    const auto t0 = std::chrono::steady_clock::now();
    BuildDrawList(*scene_, window_.width(), window_.height(), next_);
    const bool caretOn = CaretOn();
    const bool changed = !SameDrawList(next_, shown_) || (window_.hadCaret() && caretOn != caretOn_);
    if (!force && !changed) return;
    if (force) window_.Invalidate();
    shown_.items.swap(next_.items);
    shown_.clear = next_.clear;
    caretOn_ = caretOn;
    window_.Draw(shown_, caretOn_);
    const auto t1 = std::chrono::steady_clock::now();
    workMs_ += Ms(t1 - t0);
    window_.Present();
    presentMs_ += Ms(std::chrono::steady_clock::now() - t1);
    ++drawn_;
    if (firstPaintMs_ < 0) {
        firstPaintMs_ = ProcessAgeMs();
        // At once, so a benchmark can stop the game as soon as it has painted.
        if (stats_) std::fprintf(stderr, "stats: first_present_ns=%lld\n", MonotonicNs());
        // The sound device opens once the window shows the game; the music asked for
        // by then starts with it.
        audio_->Open();
        pictures_->Keep();
    }
}

void DesktopGame::SpeakCues() {
    ReaderCues* cues = refs_.readerCues;
    if (!cues || !cues->On()) return;
    for (const std::string& s : cues->TakeNew()) {
        if (!voice_) voice_ = std::make_unique<speechd::SpeechDispatcherVoice>(&setup_->log);
        voice_->Say(s, scene_->language().code());
    }
}

void DesktopGame::Step(float dt) {
    const long long cpu0 = stats_ ? ProcessCpuNs() : 0;
    const auto t0 = std::chrono::steady_clock::now();
    PumpEvents();
    scene_->Frame(dt);
    SpeakCues();
    const double logic = Ms(std::chrono::steady_clock::now() - t0);
    const double before = workMs_;
    Draw(false);
    const double frame = logic + (workMs_ - before);
    workMs_ = before + frame;
    workMaxMs_ = std::max(workMaxMs_, frame);
    if (stats_) cpuMs_ += (ProcessCpuNs() - cpu0) / 1e6;
    ++stepped_;
}

void DesktopGame::Loop() {
    using clock = std::chrono::steady_clock;
    FramePacer pacer(std::chrono::microseconds(1000000 / std::max(1, window_.refreshRate())), kLongestFrameSeconds);
    bool pending = true;  // input or a change waits for the next frame
    auto takeEvents = [&] {
        WindowEvent e;
        while (window_.PollEvent(e)) pending |= Handle(e);
    };
    while (!quit_ && !QuitSignal()) {
        // While the pointer is held (a piece in the hand) frames keep coming even when
        // the finger rests, so the physics and the looks keep up with the drag.
        const bool input = pending || scene_->input().pointerHeld;
        const double quietS = input ? 0 : SceneQuietSeconds(*scene_);
        const bool wanted = input || quietS <= 0;
        auto quiet = clock::duration::max();
        if (!wanted && !std::isinf(quietS))
            quiet = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(quietS));
        const auto now = clock::now();
        const FramePacer::Decision d = pacer.Next(now, wanted, quiet);
        if (!d.step) {
            // Input that arrives before the frame is due is queued for it; at rest the wait
            // is short enough to see a quit signal soon, and costs nothing.
            long long ms = 250;
            if (!d.rest) ms = std::max<long long>(1, std::chrono::ceil<std::chrono::milliseconds>(d.wait).count());
            const bool caret = !wanted && window_.hadCaret();
            if (caret) ms = std::min<long long>(ms, kCaretBlinkMs - window_.ticks() % kCaretBlinkMs + 1);
            if (window_.WaitEvent(static_cast<int>(ms))) takeEvents();
            if (caret && !pending) Draw(false);  // a blinking caret
            continue;
        }
        const float dt = pacer.Begin(now);
        pending = false;
        Step(dt);
    }
}

void DesktopGame::ScriptStep() {
    if (!replay_) {
        Step(kScriptFrameSeconds);
        return;
    }
    using clock = std::chrono::steady_clock;
    auto ms = [](clock::duration d) { return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); };
    auto waitUntilDue = [&] {
        while (!quit_ && clock::now() < due_)
            if (window_.WaitEvent(std::max(1, ms(due_ - clock::now())))) PumpEvents();
    };
    PumpEvents();
    // While paused the scene still runs at the normal pace (notices fade, bursts settle);
    // only the replay's own steps wait.
    while (paused_ && !quit_) {
        waitUntilDue();
        due_ = std::max(due_ + std::chrono::microseconds(1000000 / 60), clock::now() - std::chrono::milliseconds(50));
        Step(kScriptFrameSeconds);
    }
    waitUntilDue();
    if (quit_) return;
    due_ = std::max(due_ + std::chrono::microseconds(1000000 / 60 / speed_), clock::now() - std::chrono::milliseconds(50));
    Step(kScriptFrameSeconds);
}

void DesktopGame::ReplayKey(Key key) {
    switch (key) {
        case Key::Space: paused_ = !paused_; break;
        case Key::Num1: speed_ = 1; break;
        case Key::Num2: speed_ = 2; break;
        case Key::Num3: speed_ = 4; break;
        case Key::Right:
        case Key::Up: speed_ = std::min(8, speed_ * 2); break;
        case Key::Left:
        case Key::Down: speed_ = std::max(1, speed_ / 2); break;
        default: return;
    }
    if (paused_)
        Notice::Post(*scene_, N_("Replay paused (space: go on)"));
    else
        Notice::Post(*scene_, "Replay at " + std::to_string(speed_) + "x speed",
                     FillIn(scene_->language().Tr(N_("Replay at %dx speed")), std::to_string(speed_)));
    Draw(false);
}

int DesktopGame::PlayReplay(const Replay& replay) {
    // A replay plays on a fresh folder that opens the main game; the player's own best
    // score, kept game, replays and statistics stay as they are.
    setup_->backends.prefs->SetInt("HighScore", 1);
    ScriptDriver driver(*this, std::cout, true);
    replay_ = true;
    due_ = std::chrono::steady_clock::now();
    Step(0);
    Notice::Post(*scene_, N_("Replay: space pauses, 1 2 3 or arrows change the speed"));
    std::istringstream in(replay.RunScript(-1));
    std::string line;
    int status = 0;
    while (status == 0 && !quit_ && std::getline(in, line)) {
        try {
            driver.Run(line);
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "zellora: replay: %s\n", e.message.c_str());
            status = 2;
        }
    }
    replay_ = false;
    if (!quit_) Notice::Post(*scene_, N_("End of the replay"));
    return status;
}

int DesktopGame::Run() {
    if (stats_) openedMs_ = ProcessAgeMs();
    Replay replay;
    if (!opts_.replayPath.empty()) {
        std::string text, why = ReadReplayFile(opts_.replayPath, text);
        if (why.empty()) why = Replay::Parse(text, replay);
        if (!why.empty()) {
            std::fprintf(stderr, "zellora: replay %s: %s\n", opts_.replayPath.c_str(), why.c_str());
            return 2;
        }
    }
    std::ifstream file;
    std::istream* script = OpenScript(opts_.scriptPath, file);
    Build();
    if (stats_) builtMs_ = ProcessAgeMs();

    int status = 0;
    if (!opts_.replayPath.empty()) {
        status = PlayReplay(replay);
    } else if (script) {
        ScriptDriver driver(*this, std::cout, true);
        status = RunScriptLines(*script, driver);
    }
    if (status == 0 && opts_.frames > 0) {
        Frames(opts_.frames);
    } else if (status == 0 && !quit_ && !QuitSignal()) {
        if (script) Draw(true);
        Step(0);
        Loop();
    }
    if (status == 0 && !opts_.screenshotPath.empty()) {
        window_.Invalidate();
        window_.Draw(shown_, caretOn_);
        std::string why;
        if (!window_.Screenshot(opts_.screenshotPath, why)) {
            std::fprintf(stderr, "zellora: cannot write %s: %s\n", opts_.screenshotPath.c_str(), why.c_str());
            status = 1;
        }
        window_.Present();
    }
    setup_->backends.prefs->Save();
    if (stats_) PrintStats();
    if (const int signal = QuitSignal()) {
        if (status == 0) std::fprintf(stderr, "zellora: %s: quitting\n", QuitSignalName(signal));
        return QuitStatus(signal);
    }
    return status;
}

void DesktopGame::PrintStats() const {
    std::fprintf(stderr,
                 "stats: first_paint_ms=%.1f frames=%llu drawn=%llu work_mean_ms=%.3f work_max_ms=%.3f "
                 "present_mean_ms=%.3f cpu_ms=%.3f opened_ms=%.1f built_ms=%.1f\n",
                 firstPaintMs_, static_cast<unsigned long long>(stepped_), static_cast<unsigned long long>(drawn_),
                 stepped_ ? workMs_ / stepped_ : 0.0, workMaxMs_, drawn_ ? presentMs_ / drawn_ : 0.0, cpuMs_, openedMs_,
                 builtMs_);
}

}  // namespace

namespace {

// The window's place and size from the last time the player closed it, beside the data.
std::string WindowPlaceFile(const AppOptions& opts) {
    const std::string dir = opts.dataDir.empty() ? sdl::SdlWindow::UserDataFolder() : opts.dataDir;
    return dir + "/window.txt";
}

}  // namespace

int RunDesktop(const AppOptions& opts) {
    const char* statsEnv = std::getenv("ZELLORA_DESKTOP_STATS");
    const bool stats = statsEnv && statsEnv[0] == '1';
    // A player's window fits the screen and opens where it was left; a scripted run, a
    // screenshot or a size given on the command line gets exactly the size asked for.
    const bool scripted = opts.frames > 0 || !(opts.scriptPath.empty() || opts.scriptPath == "-");
    const bool players = !scripted && !opts.windowGiven;
    sdl::WindowPlace want;
    want.w = opts.windowW;
    want.h = opts.windowH;
    if (players) {
        std::ifstream in(WindowPlaceFile(opts));
        std::stringstream text;
        if (in) text << in.rdbuf();
        sdl::WindowPlace::FromText(text.str(), want);
    }
    std::string why;
    std::unique_ptr<sdl::SdlWindow> window = sdl::SdlWindow::Open(want, !scripted, why);
    if (!window) {
        std::fprintf(stderr, "zellora: %s\n", why.c_str());
        return 1;
    }
    // After the window opened: SDL's own handlers would end the game on SIGINT and SIGTERM
    // only, and on SIGHUP nothing would save.
    InstallQuitSignals();
    const int status = RunReportingFailures([&] {
        DesktopGame game(opts, *window, stats);
        return game.Run();
    });
    if (players) {
        std::ofstream out(WindowPlaceFile(opts), std::ios::trunc);
        out << window->Place().ToText();
    }
    return status;
}

}  // namespace zel
