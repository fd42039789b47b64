// The desktop program's frame loop. Input from the window becomes the scene's pointer,
// text and focus events; a frame is stepped when something runs (routines, tweens,
// particles) or input arrived, and drawn only when what it shows changed. With nothing
// running the loop sleeps in SDL_WaitEventTimeout, so an idle window costs no CPU.
#include "platform/sdl/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/draw.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/config/DeploymentSettings.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextInput.h"
#include "platform/sdl/SdlUrlOpener.h"

namespace zel {

namespace {

namespace fs = std::filesystem;

// Scripts and runs with a set frame count advance by this fixed step instead of the real time, so
// the scene sees the same times on each run.
constexpr float kScriptDt = 1.f / 60;
// The longest step Loop passes to the scene; after a stall the game slows down instead of jumping
// ahead.
constexpr float kMaxDt = 1.f / 15;
constexpr Uint32 kCaretBlinkMs = 530;

std::string BasePath() {
    char* p = SDL_GetBasePath();
    // SDL may return null here. The empty string then makes the paths built on it relative to the
    // working directory.
    std::string s = p ? p : "";
    SDL_free(p);
    return s;
}

std::string FindAssetDir() {
    std::vector<std::string> candidates;
#ifdef ZELLORA_ASSET_DIR
    candidates.push_back(ZELLORA_ASSET_DIR);
#endif
    const std::string base = BasePath();
    candidates.push_back(base + "assets");
    candidates.push_back(base + "../assets");
    candidates.push_back("assets");
    std::error_code ec;
    // A folder counts as the asset folder when the font file is in it. When no candidate has it,
    // the first one is returned, so callers still get a path that may not exist.
    for (auto& c : candidates)
        if (fs::exists(c + "/fonts/DejaVuSans-Bold.ttf", ec)) return c;
    return candidates.front();
}

std::string FindConfig(const std::string& given) {
    // A path given by the user is returned without a check. Without one, the program's folder is
    // tried before the working directory, and an empty result makes Run keep the default settings.
    if (!given.empty()) return given;
    std::error_code ec;
    for (const std::string& c : {BasePath() + "zellora.config.json", std::string("zellora.config.json")})
        if (fs::exists(c, ec)) return c;
    return "";
}

std::string DataDir(const std::string& given, Log& log) {
    if (!given.empty()) {
        std::error_code ec;
        fs::create_directories(given, ec);
        // A failure is only logged. The path is returned all the same, and the program goes on
        // with it.
        if (ec) log.Error("cannot create the data folder " + given + ": " + ec.message());
        return given;
    }
    // SDL creates this folder and ends its path with a separator, which is trimmed below because
    // Run appends "/prefs.json". A lone "/" is kept.
    char* p = SDL_GetPrefPath("Zellora", "Zellora");
    std::string s = p ? p : ".";
    SDL_free(p);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

LocalDateTime LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool AnyParticles(const GameObject& o) {
    // An inactive object ends the search for its whole subtree, so particles beneath it do not
    // keep the loop awake.
    if (!o.activeInHierarchy()) return false;
    if (auto* ps = o.GetComponent<ParticleSystem>())
        if (!ps->particles().empty()) return true;
    for (auto& ch : o.children())
        if (AnyParticles(*ch)) return true;
    return false;
}

// Tells Loop whether the scene needs frames without any input. Something that moves by other means
// than tweens, routines or particles would stand still once the loop sleeps.
bool Busy(const Scene& scene) {
    if (scene.HasRunningTweens() || scene.HasRunningRoutines()) return true;
    for (auto& r : scene.roots())
        if (AnyParticles(*r)) return true;
    return false;
}

// Draw repaints only when this comparison finds a difference. A field added to DrawItem that
// affects the picture must be compared here too, or a change in it alone would not reach the
// screen.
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

// Seconds since this process started, from /proc (for the start-up figures).
double ProcessAgeMs() {
    std::ifstream stat("/proc/self/stat");
    std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the program name in parentheses and may hold spaces or parentheses
    // itself, so counting starts behind the last ')', at field 3.
    const std::size_t close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(s.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) {
            std::ifstream up("/proc/uptime");
            double uptime = 0;
            up >> uptime;
            // Field 22 is the start time in clock ticks since boot. With an uptime of 500 s, 49900
            // ticks and 100 ticks a second, the process is 1 s old and the result is 1000.
            return (uptime - std::stod(field) / sysconf(_SC_CLK_TCK)) * 1000;
        }
    return -1;
}

// Owns the window, the services and the scene, and is also what script commands act on. Real input
// and script calls both end in Step, which runs the scene and then draws if needed.
class App : public DesktopScript {
public:
    explicit App(const DesktopOptions& opts) : opts_(opts) {}
    ~App() override;
    int Run();

    Scene& scene() override { return *scene_; }
    GameSceneRefs& refs() override { return refs_; }
    void Frames(int count) override {
        // A quit request from the window ends the run early, since Step pumps the events.
        for (int i = 0; i < count && !quit_; ++i) Step(kScriptDt);
    }
    void Pointer(PointerPhase phase, Vec2 v) override {
        scene_->PushPointer(phase, FromVirtual(v));
        // Each scripted pointer event gets a frame of its own, so its effect is there when the
        // next command runs.
        Step(kScriptDt);
    }
    // The 1080 by 1920 design area is scaled to fit the drawable and centred. In a 1080 by 960
    // drawable s is 0.5 and the side margin 270, so pixel (540, 480) becomes (540, 960).
    // FromVirtual is the exact reverse, and the two must change together.
    Vec2 ToVirtual(Vec2 p) const override {
        const float s = std::min(drawW_ / 1080.f, drawH_ / 1920.f);
        return {(p.x - (drawW_ - 1080 * s) / 2) / s, (p.y - (drawH_ - 1920 * s) / 2) / s};
    }

private:
    bool Open();
    void UpdateSize();
    Vec2 FromVirtual(Vec2 v) const {
        const float s = std::min(drawW_ / 1080.f, drawH_ / 1920.f);
        return {(drawW_ - 1080 * s) / 2 + v.x * s, (drawH_ - 1920 * s) / 2 + v.y * s};
    }
    bool HandleEvent(const SDL_Event& e);  // true when the scene got input
    void PumpEvents();
    void Step(float dt);                 // one scene frame, drawn when it changed
    void Draw(bool force);
    bool Screenshot(const std::string& path);
    void RunScript(const std::string& path);
    bool ScriptLine(const std::string& line);
    void Loop();

    // A reference, not a copy: the options must outlive the App.
    const DesktopOptions& opts_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    int drawW_ = 0, drawH_ = 0;
    bool quit_ = false;
    bool pointerDown_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;

    Log log_;
    std::unique_ptr<sdl::SdlAudioDevice> audio_;
    std::unique_ptr<FilePreferenceStore> prefs_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<sdl::SdlUrlOpener> url_;
    sdl::SdlTextInput textInput_;
    std::unique_ptr<GameArt> art_;
    DeploymentSettings deployment_;
    std::unique_ptr<Scene> scene_;
    GameSceneRefs refs_;
    std::unique_ptr<sdl::SdlRenderer> renderer_;
    // `shown_` is what was last painted and `next_` is the working list Draw builds to compare
    // with it.
    DrawList shown_, next_;
    bool caretOn_ = true;

    // Figures for the benchmarks.
    bool stats_ = false;
    double firstPaintMs_ = -1;
    std::uint64_t stepped_ = 0, drawn_ = 0;
    double workMs_ = 0, workMaxMs_ = 0;
    double presentMs_ = 0;  // SDL_RenderPresent (with batching, the pixel work), not in the work
    // Start-up phases, ms since process start: window open, scene built.
    double openedMs_ = -1, builtMs_ = -1;
};

App::~App() {
    // The renderer goes first, while the SDL renderer it was built on still exists. The pointers
    // below are tested because Open may have failed halfway.
    renderer_.reset();
    scene_.reset();  // components stop their sounds while the device is still open
    audio_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool App::Open() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as touch events only
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Drawing commands are queued and run in SDL_RenderPresent in every renderer (SDL turns
    // batching off when SDL_RENDER_DRIVER names one), so a frame's pixels are one pass.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zellora: cannot start SDL video: %s\n", SDL_GetError());
        return false;
    }
    // The window starts hidden; Draw shows it after the first frame has been presented, so it
    // never appears empty.
    window_ = SDL_CreateWindow("Zellora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts_.width, opts_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) {
        std::fprintf(stderr, "zellora: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    // A second attempt with the software renderer, for machines where the first kind cannot be
    // created.
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        std::fprintf(stderr, "zellora: cannot draw in the window: %s\n", SDL_GetError());
        return false;
    }
    SDL_StopTextInput();  // on only while the name field has the focus
    return true;
}

void App::UpdateSize() {
    // This is the size in pixels, which can be larger than the window's own size on a high-density
    // display. The first call from Run comes before the scene and the renderer exist, hence the
    // tests.
    SDL_GetRendererOutputSize(sdlRenderer_, &drawW_, &drawH_);
    if (scene_) scene_->SetScreenSize(drawW_, drawH_);
    if (renderer_) renderer_->SetOutputSize(drawW_, drawH_);
}

bool App::HandleEvent(const SDL_Event& e) {
    // Mouse events come in window units, the scene wants pixels. In a 540 wide window with a 1080
    // wide drawable, x = 100 becomes 200. The max avoids a division by zero.
    auto windowToDrawable = [&](int x, int y) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        return Vec2{x * static_cast<float>(drawW_) / std::max(1, ww), y * static_cast<float>(drawH_) / std::max(1, wh)};
    };
    switch (e.type) {
        case SDL_QUIT: quit_ = true; return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // Painted at once, without waiting for the next frame, and forced because the old
                // picture has the wrong size.
                case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); Draw(true); return true;
                // The window system lost the picture, so it is painted again even though the list
                // is unchanged; the scene itself needs no frame.
                case SDL_WINDOWEVENT_EXPOSED: Draw(true); return false;
                case SDL_WINDOWEVENT_FOCUS_GAINED: scene_->PushFocus(true); return true;
                case SDL_WINDOWEVENT_FOCUS_LOST: scene_->PushFocus(false); return true;
                default: return false;
            }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            pointerDown_ = true;
            scene_->PushPointer(PointerPhase::Down, windowToDrawable(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            // Motion without a pressed button is dropped, so moving the mouse over an idle window
            // does not start frames.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !pointerDown_) return false;
            scene_->PushPointer(PointerPhase::Move, windowToDrawable(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, which keeps the scene's Down and Up
            // in pairs.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointerDown_) return false;
            pointerDown_ = false;
            scene_->PushPointer(PointerPhase::Up, windowToDrawable(e.button.x, e.button.y));
            return true;
        case SDL_FINGERDOWN:
            // Further fingers are ignored until the first one is lifted; its id is what the motion
            // and release cases compare with.
            if (fingerDown_) return false;  // the first finger is the pointer
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // pixel size directly.
            scene_->PushPointer(PointerPhase::Down, {e.tfinger.x * drawW_, e.tfinger.y * drawH_});
            return true;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
            scene_->PushPointer(PointerPhase::Move, {e.tfinger.x * drawW_, e.tfinger.y * drawH_});
            return true;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
            fingerDown_ = false;
            scene_->PushPointer(PointerPhase::Up, {e.tfinger.x * drawW_, e.tfinger.y * drawH_});
            return true;
        case SDL_TEXTINPUT: scene_->PushText(e.text.text); return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                scene_->PushBackspace();
                return true;
            }
            return false;
        default: return false;
    }
}

void App::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void App::Draw(bool force) {
    if (!scene_ || !renderer_) return;
    const auto t0 = std::chrono::steady_clock::now();
    BuildDrawList(*scene_, drawW_, drawH_, next_);
    // The caret's phase comes from the clock alone: on for 530 ms, then off for 530 ms.
    const bool caretOn = (SDL_GetTicks() / kCaretBlinkMs) % 2 == 0;
    // The blink counts as a change only when the last painted frame had a caret; otherwise an
    // unchanged list is not painted again.
    const bool changed = !SameList(next_, shown_) || (renderer_->hadCaret() && caretOn != caretOn_);
    if (!force && !changed) return;
    // Swapping instead of copying hands the old item storage to `next_` for the following build.
    shown_.items.swap(next_.items);
    shown_.clear = next_.clear;
    caretOn_ = caretOn;
    renderer_->Draw(shown_, caretOn_);
    const auto t1 = std::chrono::steady_clock::now();
    // The work figure is closed before presenting, because SDL_RenderPresent may wait for the
    // display; that time is summed separately.
    workMs_ += Ms(t1 - t0);
    SDL_RenderPresent(sdlRenderer_);
    presentMs_ += Ms(std::chrono::steady_clock::now() - t1);
    ++drawn_;
    // True once only: the first presented frame sets the figure and shows the window.
    if (firstPaintMs_ < 0) {
        firstPaintMs_ = ProcessAgeMs();
        SDL_ShowWindow(window_);
    }
}

void App::Step(float dt) {
    const auto t0 = std::chrono::steady_clock::now();
    // Events come before the scene's frame, so input that is already waiting takes effect in this
    // frame.
    PumpEvents();
    scene_->Frame(dt);
    const double logic = Ms(std::chrono::steady_clock::now() - t0);
    const double before = workMs_;
    Draw(false);
    // Draw adds its own time to workMs_, and the difference is this frame's share. With 40 before,
    // 43 after and 2 ms of logic, the frame took 5 ms and the total becomes 45.
    const double frame = logic + (workMs_ - before);
    workMs_ = before + frame;
    workMaxMs_ = std::max(workMaxMs_, frame);
    ++stepped_;
}

bool App::Screenshot(const std::string& path) {
    // Painted again because the back buffer's content is undefined after a present. The pixels
    // must be read before the SDL_RenderPresent below for the same reason.
    renderer_->Draw(shown_, caretOn_);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(drawW_) * drawH_ * 4);
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), drawW_ * 4) != 0) {
        std::fprintf(stderr, "zellora: cannot read the frame: %s\n", SDL_GetError());
        return false;
    }
    // Every fourth byte is alpha; setting it to 255 makes the saved picture fully opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    SDL_RenderPresent(sdlRenderer_);
    std::string why;
    if (!sdl::WritePng(path, drawW_, drawH_, pixels, &why)) {
        std::fprintf(stderr, "zellora: cannot write %s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

bool App::ScriptLine(const std::string& raw) {
    // Everything from '#' on is a comment. Without one, find returns npos and the whole line is
    // kept. Empty lines count as done, so RunScript does not report them.
    const std::string line = raw.substr(0, raw.find('#'));
    if (line.find_first_not_of(" \t\r") == std::string::npos) return true;
    // The program supplies the script commands (the same as the headless mode's).
    return opts_.scriptCommand && opts_.scriptCommand(line, *this);
}

void App::RunScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "zellora: cannot read the script %s\n", path.c_str());
        return;
    }
    std::string line;
    // The number counts comment and empty lines too, so it matches the file. A line that fails is
    // reported and the script goes on with the next.
    for (int n = 1; std::getline(in, line) && !quit_; ++n)
        if (!ScriptLine(line)) std::fprintf(stderr, "zellora: script line %d: cannot run \"%s\"\n", n, line.c_str());
}

// Switches between two states. While something runs or input is pending, it waits for the next
// frame time and calls Step; otherwise it sleeps until an event or a timeout.
void App::Loop() {
    using clock = std::chrono::steady_clock;
    SDL_DisplayMode mode{};
    int hz = 60;
    // SDL reports a rate of 0 when it does not know it; 60 is kept then. At 60 Hz the period is
    // 16666 microseconds.
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        hz = mode.refresh_rate;
    const auto period = std::chrono::microseconds(1000000 / hz);
    auto lastFrame = clock::now();
    auto nextFrame = lastFrame;
    // Starts true so that the first pass makes a frame instead of going to sleep.
    bool pending = true;  // input or a change waits for the next frame
    while (!quit_) {
        const bool busy = pending || Busy(*scene_);
        if (busy) {
            const auto now = clock::now();
            if (now < nextFrame) {
                // Input that arrives before the frame is due is queued for it.
                const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - now).count());
                // A null event leaves what arrived in the queue for the poll below. The wait is at
                // least 1 ms, since the cast rounds a shorter rest down to 0 and would make the
                // loop spin.
                if (SDL_WaitEventTimeout(nullptr, std::max(1, ms))) {
                    SDL_Event e;
                    while (SDL_PollEvent(&e)) pending |= HandleEvent(e);
                }
                // Back to the top, where quit_ and the due time are tested again; an event does
                // not bring the frame forward.
                continue;
            }
        } else {
            int timeout = 5000;
            // Wakes just after the caret's next change: at 1000 ticks, 1000 % 530 is 470, so the
            // wait is 530 - 470 + 1 = 61 ms.
            if (renderer_->hadCaret()) timeout = static_cast<int>(kCaretBlinkMs - SDL_GetTicks() % kCaretBlinkMs) + 1;
            if (SDL_WaitEventTimeout(nullptr, timeout)) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) pending |= HandleEvent(e);
            }
            if (!pending) {
                // Unforced, so waking up for nothing paints nothing.
                Draw(false);  // a blinking caret
                continue;
            }
            // Without this the whole time asleep would count as elapsed, and the first step would
            // be as long as kMaxDt allows.
            lastFrame = clock::now() - period;  // the first frame after a rest is one period long
        }
        const auto now = clock::now();
        const float dt = std::min(kMaxDt, std::chrono::duration<float>(now - lastFrame).count());
        lastFrame = now;
        // Frames keep an even beat, but a late one does not cause a burst to catch up. With a
        // period of 16 and a frame due at 100, running at 103 makes the next due at 116, and
        // running at 150 makes it due at 150.
        nextFrame = std::max(nextFrame + period, now);
        // Cleared before Step, since this frame takes in the input that was waiting.
        pending = false;
        Step(dt);
        if (opts_.frames > 0 && static_cast<int>(stepped_) >= opts_.frames) break;
    }
}

int App::Run() {
    stats_ = opts_.stats || (SDL_getenv("ZELLORA_DESKTOP_STATS") && SDL_getenv("ZELLORA_DESKTOP_STATS")[0] == '1');
    log_.SetEcho([](const LogLine& l) {
        std::fprintf(stderr, "%s %s\n", l.level == LogLevel::Error ? "error:" : "info:", l.text.c_str());
    });
    // Returning here is enough: the destructor releases whatever Open had created.
    if (!Open()) return 1;
    UpdateSize();
    if (stats_) openedMs_ = ProcessAgeMs();

    const std::string dataDir = DataDir(opts_.dataDir, log_);
    const std::string config = FindConfig(opts_.configPath);
    if (!config.empty()) deployment_ = LoadDeploymentSettings(config, log_);
    audio_ = std::make_unique<sdl::SdlAudioDevice>(&log_);
    prefs_ = std::make_unique<FilePreferenceStore>(dataDir + "/prefs.json", &log_);
    // Scripted and screenshot runs replay: they always use the given seed.
    const bool replay = opts_.hasSeed || opts_.frames > 0 || (!opts_.scriptPath.empty() && opts_.scriptPath != "-");
    // Outside such runs the seed is the current time, so each start differs.
    random_ = std::make_unique<Random>(replay ? opts_.seed : static_cast<std::uint32_t>(std::time(nullptr)));
    url_ = std::make_unique<sdl::SdlUrlOpener>(&log_);
    const std::string assetDir = FindAssetDir();
    art_ = std::make_unique<GameArt>(assetDir);

    // The scene gets plain pointers; this object owns the services and must keep them until the
    // scene is gone.
    Services services;
    services.audio = audio_.get();
    services.prefs = prefs_.get();
    services.log = &log_;
    services.random = random_.get();
    services.url = url_.get();
    services.textInput = &textInput_;
    services.appIdentifier = deployment_.appIdentifier;
    services.startClock = LocalNow();
    scene_ = std::make_unique<Scene>(services);
    scene_->SetScreenSize(drawW_, drawH_);
    renderer_ = std::make_unique<sdl::SdlRenderer>(sdlRenderer_, assetDir, &log_);
    renderer_->SetOutputSize(drawW_, drawH_);
    refs_ = BuildGameScene(*scene_, *art_, deployment_);
    // The hook runs when the scene is complete but before its first frame.
    if (opts_.onSceneBuilt) opts_.onSceneBuilt(*scene_, refs_);
    if (stats_) builtMs_ = ProcessAgeMs();

    // "-" (standard input) is the headless mode's default; the window never waits on it.
    const bool hasScript = !opts_.scriptPath.empty() && opts_.scriptPath != "-";
    const bool fixedClock = hasScript || opts_.frames > 0;
    // The script runs to its end before the loop starts, and its frames do not follow the real
    // clock.
    if (hasScript) RunScript(opts_.scriptPath);
    if (opts_.frames > 0) {
        // With a frame count the program makes exactly these frames, unless it is closed earlier,
        // and then ends without entering Loop.
        Frames(opts_.frames);
    } else if (!quit_) {
        if (fixedClock) Draw(true);
        // A step of zero length runs and paints the scene without advancing its time.
        Step(0);
        Loop();
    }
    int status = 0;
    // Only a screenshot that fails changes the exit status here; script errors are printed but
    // leave it at 0.
    if (!opts_.screenshotPath.empty() && !Screenshot(opts_.screenshotPath)) status = 1;
    if (prefs_) prefs_->Save();
    if (stats_)
        std::fprintf(stderr,
                     "stats: first_paint_ms=%.1f frames=%llu drawn=%llu work_mean_ms=%.3f work_max_ms=%.3f "
                     "present_mean_ms=%.3f opened_ms=%.1f built_ms=%.1f\n",
                     firstPaintMs_, static_cast<unsigned long long>(stepped_), static_cast<unsigned long long>(drawn_),
                     stepped_ ? workMs_ / stepped_ : 0.0, workMaxMs_, drawn_ ? presentMs_ / drawn_ : 0.0, openedMs_,
                     builtMs_);
    return status;
}

}  // namespace

int RunDesktop(const DesktopOptions& opts) {
    // A local object, so its destructor has closed the window and shut SDL down by the time the
    // status reaches the caller.
    App app(opts);
    return app.Run();
}

}  // namespace zel
