// The desktop program's frame loop. Window events become the scene's pointer, text and
// focus events; a frame is stepped when something runs (routines, tweens, particles) or
// input arrived, and drawn only when what it shows changed. With nothing running the loop
// sleeps in the window's event wait, so an idle window costs no CPU. A script (the same
// commands as the headless mode's) runs first on the fixed 60 Hz clock.
#include "app/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/ProcessAge.h"
#include "app/ScriptDriver.h"
#include "engine/draw.h"
#include "engine/particles.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlTextInput.h"
#include "platform/sdl/SdlUrlOpener.h"
#include "platform/sdl/SdlWindow.h"

namespace zel {

namespace {

constexpr float kScriptDt = 1.f / 60;
constexpr float kMaxDt = 1.f / 15;
constexpr std::uint32_t kCaretBlinkMs = 530;
constexpr int kWindowW = 540, kWindowH = 960;  // screen points
constexpr float kVirtualW = 1080, kVirtualH = 1920;  // the screen scripts are written for

bool AnyParticles(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    if (auto* ps = o.GetComponent<ParticleSystem>())
        if (!ps->particles().empty()) return true;
    for (auto& ch : o.children())
        if (AnyParticles(*ch)) return true;
    return false;
}

bool Busy(const Scene& scene) {
    if (scene.HasRunningTweens() || scene.HasRunningRoutines()) return true;
    for (auto& r : scene.roots())
        if (AnyParticles(*r)) return true;
    return false;
}

bool SameItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.sprite == b.sprite && a.color == b.color && a.center == b.center &&
           a.size == b.size && a.rotation == b.rotation && a.fontPixels == b.fontPixels && a.align == b.align &&
           a.bold == b.bold && a.text == b.text;
}

bool SameList(const DrawList& a, const DrawList& b) {
    if (!(a.clear == b.clear) || a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!SameItem(a.items[i], b.items[i])) return false;
    return true;
}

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
        for (int i = 0; i < count && !quit_; ++i) Step(kScriptDt);
    }
    void Pointer(PointerPhase phase, Vec2 v) override {
        scene_->PushPointer(phase, FromVirtual(v));
        Step(kScriptDt);
    }
    // Frames go on, drawn as usual, while the network answers.
    void Settle(double maxSeconds) override {
        HttpClient* http = setup_->devices.http.get();
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (http->Pending() > 0 && !quit_ && std::chrono::steady_clock::now() < until) {
            http->WaitForActivity(16);
            Step(kScriptDt);
        }
        Step(kScriptDt);
    }

private:
    Vec2 FromVirtual(Vec2 v) const {
        const float w = static_cast<float>(window_.width()), h = static_cast<float>(window_.height());
        const float s = std::min(w / kVirtualW, h / kVirtualH);
        return {(w - kVirtualW * s) / 2 + v.x * s, (h - kVirtualH * s) / 2 + v.y * s};
    }
    void Build();
    bool Handle(const WindowEvent& e);  // true when the scene got input
    void PumpEvents();
    void Step(float dt);  // one scene frame, drawn when it changed
    void Draw(bool force);
    bool CaretOn() const { return (window_.ticks() / kCaretBlinkMs) % 2 == 0; }
    void Loop();
    void PrintStats() const;

    const AppOptions& opts_;
    sdl::SdlWindow& window_;
    std::unique_ptr<AppSetup> setup_;
    std::unique_ptr<sdl::SdlAudioDevice> audio_;
    std::unique_ptr<sdl::SdlUrlOpener> url_;
    sdl::SdlTextInput textInput_;
    std::unique_ptr<Scene> scene_;
    GameSceneRefs refs_;
    DrawList shown_, next_;
    bool caretOn_ = true;
    bool quit_ = false;

    // Figures for the benchmarks.
    bool stats_;
    double firstPaintMs_ = -1;
    std::uint64_t stepped_ = 0, drawn_ = 0;
    double workMs_ = 0, workMaxMs_ = 0;
    double presentMs_ = 0;  // Present (with batching, the pixel work), not in the work
    // Start-up phases, ms since process start: window open, scene built.
    double openedMs_ = -1, builtMs_ = -1;
};

void DesktopGame::Build() {
    // Scripted and screenshot runs replay: they always use the given seed.
    const bool replays = opts_.frames > 0 || !(opts_.scriptPath.empty() || opts_.scriptPath == "-");
    setup_ = std::make_unique<AppSetup>(opts_, AppSetup::Mode{sdl::SdlWindow::UserDataFolder(), replays, true});
    audio_ = std::make_unique<sdl::SdlAudioDevice>(&setup_->log);
    url_ = std::make_unique<sdl::SdlUrlOpener>(&setup_->log);
    Services services = setup_->MakeServices(*audio_, *url_, textInput_, opts_.clockGiven ? opts_.clock : LocalNow());
    // The window's game time stands still while it rests, so dates come from the wall clock.
    if (!opts_.clockGiven) services.localNow = LocalNow;
    scene_ = std::make_unique<Scene>(std::move(services));
    scene_->SetScreenSize(window_.width(), window_.height());
    window_.StartDrawing(setup_->painter, setup_->assetDir, &setup_->log);
    refs_ = setup_->Build(*scene_);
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
        case WindowEvent::Kind::Pointer: scene_->PushPointer(e.phase, e.position); return true;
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
    const bool changed = !SameList(next_, shown_) || (window_.hadCaret() && caretOn != caretOn_);
    if (!force && !changed) return;
    shown_.items.swap(next_.items);
    shown_.clear = next_.clear;
    caretOn_ = caretOn;
    window_.Draw(shown_, caretOn_);
    const auto t1 = std::chrono::steady_clock::now();
    workMs_ += Ms(t1 - t0);
    window_.Present();
    presentMs_ += Ms(std::chrono::steady_clock::now() - t1);
    ++drawn_;
    if (firstPaintMs_ < 0) firstPaintMs_ = ProcessAgeMs();
}

void DesktopGame::Step(float dt) {
    const auto t0 = std::chrono::steady_clock::now();
    PumpEvents();
    scene_->Frame(dt);
    const double logic = Ms(std::chrono::steady_clock::now() - t0);
    const double before = workMs_;
    Draw(false);
    const double frame = logic + (workMs_ - before);
    workMs_ = before + frame;
    workMaxMs_ = std::max(workMaxMs_, frame);
    ++stepped_;
}

void DesktopGame::Loop() {
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(1000000 / std::max(1, window_.refreshRate()));
    auto lastFrame = clock::now();
    auto nextFrame = lastFrame;
    bool pending = true;  // input or a change waits for the next frame
    auto takeEvents = [&] {
        WindowEvent e;
        while (window_.PollEvent(e)) pending |= Handle(e);
    };
    while (!quit_) {
        // While the pointer is held (a piece in the hand) frames keep coming even when
        // the finger rests, so the physics and the looks keep up with the drag.
        const bool busy = pending || Busy(*scene_) || scene_->input().pointerHeld;
        if (busy) {
            const auto now = clock::now();
            if (now < nextFrame) {
                // Input that arrives before the frame is due is queued for it.
                const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - now).count());
                if (window_.WaitEvent(std::max(1, ms))) takeEvents();
                continue;
            }
        } else {
            int timeout = 5000;
            if (window_.hadCaret()) timeout = static_cast<int>(kCaretBlinkMs - window_.ticks() % kCaretBlinkMs) + 1;
            if (window_.WaitEvent(timeout)) takeEvents();
            if (!pending) {
                Draw(false);  // a blinking caret
                continue;
            }
            lastFrame = clock::now() - period;  // the first frame after a rest is one period long
        }
        const auto now = clock::now();
        const float dt = std::min(kMaxDt, std::chrono::duration<float>(now - lastFrame).count());
        lastFrame = now;
        nextFrame = std::max(nextFrame + period, now);
        pending = false;
        Step(dt);
    }
}

int DesktopGame::Run() {
    if (stats_) openedMs_ = ProcessAgeMs();
    std::ifstream file;
    std::istream* script = OpenScript(opts_.scriptPath, file);
    Build();
    if (stats_) builtMs_ = ProcessAgeMs();

    int status = 0;
    if (script) {
        ScriptDriver driver(*this, std::cout, true);
        status = RunScriptLines(*script, driver);
    }
    if (status == 0 && opts_.frames > 0) {
        Frames(opts_.frames);
    } else if (status == 0 && !quit_) {
        if (script) Draw(true);
        Step(0);
        Loop();
    }
    if (status == 0 && !opts_.screenshotPath.empty()) {
        window_.Draw(shown_, caretOn_);
        std::string why;
        if (!window_.Screenshot(opts_.screenshotPath, why)) {
            std::fprintf(stderr, "zellora: cannot write %s: %s\n", opts_.screenshotPath.c_str(), why.c_str());
            status = 1;
        }
        window_.Present();
    }
    setup_->prefs->Save();
    if (stats_) PrintStats();
    return status;
}

void DesktopGame::PrintStats() const {
    std::fprintf(stderr,
                 "stats: first_paint_ms=%.1f frames=%llu drawn=%llu work_mean_ms=%.3f work_max_ms=%.3f "
                 "present_mean_ms=%.3f opened_ms=%.1f built_ms=%.1f\n",
                 firstPaintMs_, static_cast<unsigned long long>(stepped_), static_cast<unsigned long long>(drawn_),
                 stepped_ ? workMs_ / stepped_ : 0.0, workMaxMs_, drawn_ ? presentMs_ / drawn_ : 0.0, openedMs_,
                 builtMs_);
}

}  // namespace

int RunDesktop(const AppOptions& opts) {
    const char* statsEnv = std::getenv("ZELLORA_DESKTOP_STATS");
    const bool stats = statsEnv && statsEnv[0] == '1';
    std::string why;
    std::unique_ptr<sdl::SdlWindow> window = sdl::SdlWindow::Open(kWindowW, kWindowH, why);
    if (!window) {
        std::fprintf(stderr, "zellora: %s\n", why.c_str());
        return 1;
    }
    try {
        DesktopGame game(opts, *window, stats);
        return game.Run();
    } catch (const SetupError& e) {
        std::fprintf(stderr, "zellora: %s\n", e.message.c_str());
        return 2;
    }
}

}  // namespace zel
