// The browser program: the whole game scene on the page's canvas, built through the same
// start-up as the desktop's front ends (AppSetup) on the page's backends (PageBackends).
// Pointer (mouse) and touch events from emscripten/html5.h become the scene's pointer,
// keys its keys, page focus its focus; the name field is a real <input> element; sounds
// play through Web Audio after the first touch; the preferences live in localStorage and
// are written when the page is hidden. Frames follow requestAnimationFrame, stepped while
// something moves or the player touches, drawn when what they show changed. The page
// reads the game's state through window.zelloraState() (the same JSON as the scripted
// mode's dump) and may run script lines through window.zelloraRun(line);
// window.zelloraDragStats() answers the frame work while a piece was held. The deployment
// settings are the zellora.config.json served beside the page (the page fetches it before
// the game starts); the leaderboard is reached with fetch, signed by the portable cipher.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppSetup.h"
#include "app/FramePacing.h"
#include "app/ScriptDriver.h"
#include "engine/draw.h"
#include "engine/log.h"
#include "engine/files.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/VirtualScreen.h"
#include "engine/scene.h"
#include "game/access/FocusRing.h"
#include "game/access/ReaderCues.h"
#include "game/access/ReaderPage.h"
#include "game/config/DeploymentSettings.h"
#include "platform/portable/PortableCipher.h"
#include "platform/web/LocalStorageStore.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebHttpClient.h"
#include "platform/web/WebTextInput.h"
#include "platform/web/WebUnicodeText.h"
#include "scene/GameScene.h"

namespace zel {
namespace {

constexpr double kAheadMs = 3;  // a frame away from a drag paints ahead until this long after its start
constexpr double kFirstPaintSliceMs = 8;  // the start paints the first screen's pictures this long a frame

// clang-format off
EM_JS(void, js_console, (int error, const char* text), {
    (error ? console.error : console.log)(UTF8ToString(text));
});
EM_JS(void, js_open_url, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
EM_JS(double, js_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });
// The canvas' top-left corner on the page, in CSS pixels (it sits inside the safe area).
EM_JS(double, js_canvas_left, (), { return Module.zelLeft || 0; });
EM_JS(double, js_canvas_top, (), { return Module.zelTop || 0; });
// The settings file's text as the page fetched it, or null when there was none.
EM_JS(char*, js_settings_text, (), {
    const text = Module.zelloraSettings;
    if (typeof text !== 'string') return 0;
    const n = lengthBytesUTF8(text) + 1, p = _malloc(n);
    if (p) stringToUTF8(text, p, n);
    return p;
});
// The browser's languages, most wanted first, one per line.
EM_JS(char*, js_languages, (), {
    const text = (navigator.languages || [navigator.language || ""]).join("\n");
    const n = lengthBytesUTF8(text) + 1, p = _malloc(n);
    if (p) stringToUTF8(text, p, n);
    return p;
});
// The size of a language's catalogue as the page fetched it; -1 while it is not there,
// and then the page fetches it (once) and wakes the game when it has come.
EM_JS(int, js_catalogue_size, (const char* code), {
    const c = UTF8ToString(code), entry = Module.zelCatalogues[c];
    if (!entry) {
        Module.zelFetchCatalogue(c).then(function () { if (Module.calledRun) Module._zel_fonts_changed(); });
        return -1;
    }
    return entry.bytes ? entry.bytes.length : -1;
});
EM_JS(void, js_catalogue_copy, (const char* code, char* to), { HEAPU8.set(Module.zelCatalogues[UTF8ToString(code)].bytes, to); });
EM_JS(void, js_use_language, (const char* code), {
    Module.zelUseLanguage(UTF8ToString(code)).then(function () { if (Module.calledRun) Module._zel_fonts_changed(); });
});
// The screen-reader view (web/reader.js): asked for by the address' ?reader=1, filled from
// the game's words after each frame while it is on.
EM_JS(int, js_reader_wanted, (), { return new URLSearchParams(window.location.search).get('reader') === '1' ? 1 : 0; });
EM_JS(int, js_reader_ready, (), { return window.zelloraReader ? 1 : 0; });
EM_JS(void, js_reader_update, (const char* json), {
    if (window.zelloraReader) window.zelloraReader.update(UTF8ToString(json));
});
EM_JS(void, js_reader_close, (), { if (window.zelloraReader) window.zelloraReader.close(); });
// clang-format on

std::vector<std::string> BrowserLanguages() {
    std::vector<std::string> out;
    char* text = js_languages();
    if (!text) return out;
    std::istringstream in(text);
    std::free(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

std::string PageCatalogue(const std::string& code) {
    const int n = js_catalogue_size(code.c_str());
    if (n <= 0) return {};
    std::string bytes(static_cast<std::size_t>(n), '\0');
    js_catalogue_copy(code.c_str(), bytes.data());
    return bytes;
}

DeploymentSettings PageSettings(Log& log) {
    char* text = js_settings_text();
    if (!text) return DeploymentSettings{};
    const std::string json(text);
    std::free(text);
    return ParseDeploymentSettings(json, "zellora.config.json", log);
}

class PageUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        js_open_url(url.c_str());
        return true;
    }
};

// Each page load plays its own deals.
std::uint32_t PageSeed() {
    return static_cast<std::uint32_t>(emscripten_get_now() * 1000) ^ static_cast<std::uint32_t>(std::time(nullptr));
}

// The page's backends: the preferences in localStorage (written when the page is hidden),
// the daily game in the same store, the leaderboard over fetch signed by the portable
// cipher, the browser's languages and the catalogues the page fetched. No replays folder,
// no analytics.
AppBackends PageBackends(Log& log) {
    AppBackends b;
    b.prefs = std::make_unique<web::LocalStorageStore>("zellora.prefs", &log);
    b.daily = std::make_unique<PrefsTextFolder>(*b.prefs, "zellora_daily_file:");
    b.http = std::make_unique<web::WebHttpClient>();
    b.cipher = std::make_unique<PortableCipher>();
    b.unicode = std::make_unique<web::WebUnicodeText>();
    b.systemLanguages = BrowserLanguages();
    b.catalogue = PageCatalogue;
    // A browser's reason (its storage is full) is short and the player can act on it.
    b.saveNoticeGivesReason = true;
    return b;
}

class PageGame final : public ScriptHost {
public:
    PageGame() : setup_(PageSeed()), canvas_(setup_.painter, &setup_.log) {
        setup_.log.SetEcho([](const LogLine& l) { js_console(l.level == LogLevel::Error, l.text.c_str()); });
        setup_.deployment = PageSettings(setup_.log);
        setup_.Use("assets", PageBackends(setup_.log));
        Services s = setup_.MakeServices(audio_, url_, textInput_, LocalNow());
        s.localNow = LocalNow;
        scene_ = std::make_unique<Scene>(std::move(s));
        canvas_.FitToPage();
        scene_->SetScreenSize(canvas_.width(), canvas_.height());
        refs_ = setup_.Build(*scene_);
        driver_ = std::make_unique<ScriptDriver>(*this, out_, false);
        if (refs_.readerCues && js_reader_wanted()) refs_.readerCues->always = true;
        last_ = emscripten_get_now();
    }

    Scene& scene() override { return *scene_; }
    GameSceneRefs& refs() override { return refs_; }
    const GameArt& art() override { return *setup_.art; }
    void Frames(int count) override {
        for (int i = 0; i < count; ++i) Step(kScriptFrameSeconds);
    }
    void Pointer(PointerPhase phase, Vec2 v) override {
        const VirtualScreen screen = VirtualScreen::On(static_cast<float>(canvas_.width()), static_cast<float>(canvas_.height()));
        scene_->PushPointer(phase, screen.ToScreen(v), pointerKind);
        Step(kScriptFrameSeconds);
    }
    void Settle(double) override { Step(kScriptFrameSeconds); }

    // One animation frame of the page.
    void Tick() {
        const double now = emscripten_get_now();
        const float dt = std::min(kLongestFrameSeconds, static_cast<float>((now - last_) / 1000));
        last_ = now;
        if (canvas_.FitToPage()) {
            scene_->SetScreenSize(canvas_.width(), canvas_.height());
            pending_ = true;
        }
        // While a piece is in the hand frames keep coming, so the drag's looks keep up; while
        // a request is out, so the frame that takes its reply comes.
        if (!(pending_ || SceneBusy(*scene_) || scene_->input().pointerHeld || canvas_.hadCaret() ||
              setup_.backends.http->Pending() > 0)) {
            canvas_.PaintAhead(now + kAheadMs);
            return;
        }
        pending_ = false;
        const bool held = scene_->input().pointerHeld;
        const double t0 = emscripten_get_now();
        Step(dt);
        // The frames of a drag: from the one that takes the press to the one that takes the let-go.
        if (held || scene_->input().pointerHeld) {
            const double ms = emscripten_get_now() - t0;
            ++dragFrames_;
            dragMs_ += ms;
            dragMaxMs_ = std::max(dragMaxMs_, ms);
            if (ms > 4) ++dragOver4_;
        } else {
            canvas_.PaintAhead(t0 + kAheadMs);
        }
    }

    // The frame work (scene step, draw list, canvas calls) of frames while a piece was
    // held, for the benchmark.
    std::string DragStats() const {
        char buf[160];
        std::snprintf(buf, sizeof buf, "{\"frames\":%llu,\"meanMs\":%.4f,\"maxMs\":%.4f,\"over4ms\":%llu}",
                      static_cast<unsigned long long>(dragFrames_), dragFrames_ ? dragMs_ / dragFrames_ : 0.0, dragMaxMs_,
                      static_cast<unsigned long long>(dragOver4_));
        return buf;
    }

    // Pointer positions arrive in CSS pixels of the page.
    void PagePointer(PointerPhase phase, double cssX, double cssY, PointerKind kind = PointerKind::Finger) {
        const double dpr = js_device_pixel_ratio();
        const double x = (cssX - js_canvas_left()) * dpr, y = (cssY - js_canvas_top()) * dpr;
        scene_->PushPointer(phase, {static_cast<float>(x), static_cast<float>(y)}, kind);
        pending_ = true;
    }
    void Focus(bool focused) {
        scene_->PushFocus(focused);
        pending_ = true;
    }
    void Hidden() { setup_.backends.prefs->Save(); }
    void Text(const std::string& utf8) {
        scene_->PushText(utf8);
        pending_ = true;
    }
    void Backspace() {
        scene_->PushBackspace();
        pending_ = true;
    }
    // A font came in (one for characters outside the subsets): labels are measured and drawn again.
    void FontsChanged() {
        canvas_.FontsChanged();
        redraw_ = pending_ = true;
    }
    void PressKey(Key key) {
        scene_->PushKey(key);
        pending_ = true;
    }

    std::string State() {
        out_.str({});
        driver_->Run("dump");
        return out_.str();
    }
    // Runs one script line; answers what it printed, or "error: <why>".
    std::string Run(const std::string& line) {
        out_.str({});
        try {
            driver_->Run(line);
        } catch (const ScriptError& e) {
            return "error: " + e.message;
        }
        return out_.str();
    }

    // The reader view's control `index` (as last sent), pressed or given the focus ring.
    void ReaderPress(int index) {
        if (const GameObject* c = ReaderControl(index)) refs_.readerCues->Press(c);
        pending_ = true;
        Tick();
    }
    void ReaderFocus(int index) {
        if (const GameObject* c = ReaderControl(index); c && refs_.focusRing) refs_.focusRing->FocusOn(c);
        pending_ = true;
    }

    int primaryTouch = -1;  // the finger that is the pointer, -1: none down
    bool mouseDown = false;

private:
    const GameObject* ReaderControl(int index) const {
        if (!refs_.readerCues || index < 0 || index >= static_cast<int>(reader_.controls.size())) return nullptr;
        return reader_.controls[static_cast<std::size_t>(index)];
    }
    // After a frame: the reader view takes what changed; while it is off this is one test.
    void ReaderFrame() {
        ReaderCues* cues = refs_.readerCues;
        if (!cues || !cues->On()) {
            if (readerShown_) js_reader_close();
            readerShown_ = false;
            return;
        }
        // The view's script loads beside the game's; until it is there the words wait.
        if (!js_reader_ready()) {
            pending_ = true;
            return;
        }
        reader_ = MakeReaderPage(*cues);
        if (reader_.json == readerSent_) return;
        readerSent_ = reader_.json;
        readerShown_ = true;
        js_reader_update(reader_.json.c_str());
    }

    void Step(float dt) {
        scene_->Frame(dt);
        ReaderFrame();
        BuildDrawList(*scene_, canvas_.width(), canvas_.height(), next_);
        if (next_.language != shown_.language) {  // its CJK font, if it has one, comes along
            shown_.language = next_.language;
            js_use_language(shown_.language.c_str());
        }
        // The first screen's pictures are painted a few milliseconds a frame, then drawn at once.
        if (!drawn_ && !canvas_.Prepare(next_, emscripten_get_now() + kFirstPaintSliceMs)) {
            pending_ = true;
            return;
        }
        const bool caretOn = static_cast<long long>(emscripten_get_now() / kCaretBlinkMs) % 2 == 0;
        if (SameDrawList(next_, shown_) && !(canvas_.hadCaret() && caretOn != caretOn_) && drawn_ && !redraw_) return;
        redraw_ = false;
        shown_.items.swap(next_.items);
        shown_.clear = next_.clear;
        caretOn_ = caretOn;
        canvas_.Draw(shown_, caretOn_);
        if (!drawn_) {
            drawn_ = true;
            EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
        }
    }

    AppSetup setup_;
    web::WebAudioDevice audio_;
    PageUrlOpener url_;
    web::WebTextInput textInput_;
    web::WebCanvas canvas_;
    std::unique_ptr<Scene> scene_;
    GameSceneRefs refs_;
    std::ostringstream out_;
    std::unique_ptr<ScriptDriver> driver_;
    DrawList shown_, next_;
    ReaderPage reader_;
    std::string readerSent_;
    bool readerShown_ = false;
    bool caretOn_ = true, drawn_ = false, pending_ = true, redraw_ = false;
    double last_ = 0;
    std::uint64_t dragFrames_ = 0, dragOver4_ = 0;
    double dragMs_ = 0, dragMaxMs_ = 0;
};

PageGame* gGame = nullptr;  // the page's one game, for the event callbacks and the page's calls

void Frame() { gGame->Tick(); }

// A press or a let-go is handled at once, inside the browser's event: what it opens (the
// name field's keyboard on a phone) is then opened by the player's own gesture.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    PageGame& g = *gGame;
    const double x = e->clientX, y = e->clientY;
    // A press whose release the page never heard (let go outside the browser's window,
    // where no mouseup reaches the page) is broken off at the next sign of it: a move with
    // the button up, or a new press. It is no click wherever the pointer comes back, and
    // no held piece follows a cursor whose button is up, as in the window.
    const bool released = type == EMSCRIPTEN_EVENT_MOUSEMOVE && !(e->buttons & 1);
    if (g.mouseDown && (released || type == EMSCRIPTEN_EVENT_MOUSEDOWN)) {
        g.mouseDown = false;
        g.PagePointer(PointerPhase::Cancel, x, y, PointerKind::Mouse);
        g.Tick();
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (g.primaryTouch >= 0) return EM_TRUE;
        g.mouseDown = true;
        g.PagePointer(PointerPhase::Down, x, y, PointerKind::Mouse);
        g.Tick();
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (g.mouseDown) g.PagePointer(PointerPhase::Move, x, y, PointerKind::Mouse);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && g.mouseDown) {
        g.mouseDown = false;
        g.PagePointer(PointerPhase::Up, x, y, PointerKind::Mouse);
        g.Tick();
    }
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    PageGame& g = *gGame;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (g.primaryTouch >= 0 || g.mouseDown) continue;  // a second finger is not a pointer
            g.primaryTouch = static_cast<int>(t.identifier);
            g.PagePointer(PointerPhase::Down, t.clientX, t.clientY);
            g.Tick();
        } else if (static_cast<int>(t.identifier) == g.primaryTouch) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                g.PagePointer(PointerPhase::Move, t.clientX, t.clientY);
            } else {
                g.primaryTouch = -1;
                g.PagePointer(type == EMSCRIPTEN_EVENT_TOUCHEND ? PointerPhase::Up : PointerPhase::Cancel, t.clientX,
                              t.clientY);
                g.Tick();
            }
        }
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* e, void*) {
    // The window's listener also hears its elements' focus changes (the name field's, as it
    // opens and closes): only the page's own count as the game gaining or losing focus.
    if (std::string(e->nodeName) != "#window") return EM_FALSE;
    gGame->Focus(type == EMSCRIPTEN_EVENT_FOCUS);
    if (type == EMSCRIPTEN_EVENT_BLUR) gGame->Hidden();
    return EM_FALSE;
}

// The browser's key names for the keys the game uses.
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat && std::string(e->key) != "ArrowLeft" && std::string(e->key) != "ArrowRight" &&
        std::string(e->key) != "ArrowUp" && std::string(e->key) != "ArrowDown")
        return EM_FALSE;
    static const struct {
        const char* browser;
        const char* game;
    } names[] = {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"Tab", "Tab"}, {"ArrowLeft", "Left"}, {"ArrowRight", "Right"},
                 {"ArrowUp", "Up"}, {"ArrowDown", "Down"}, {"Enter", "Return"}, {" ", "Space"}, {"Escape", "Escape"},
                 {"p", "P"}, {"P", "P"}, {"r", "R"}, {"R", "R"}, {"b", "B"}, {"B", "B"}};
    for (const auto& n : names)
        if (std::string(e->key) == n.browser) {
            Key key;
            if (!KeyFromName(n.game, key)) return EM_FALSE;
            gGame->PressKey(key);
            return EM_TRUE;  // no scrolling or leaving the page by Tab
        }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) gGame->Hidden();
    return EM_FALSE;
}

const char* Keep(std::string s) {
    static std::string kept;
    kept = std::move(s);
    return kept.c_str();
}

}  // namespace
}  // namespace zel

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* zel_state() { return zel::Keep(zel::gGame ? zel::gGame->State() : "null"); }
EMSCRIPTEN_KEEPALIVE void zel_text(const char* utf8) {
    if (zel::gGame) zel::gGame->Text(utf8);
}
EMSCRIPTEN_KEEPALIVE void zel_backspace() {
    if (zel::gGame) zel::gGame->Backspace();
}
EMSCRIPTEN_KEEPALIVE void zel_fonts_changed() {
    if (zel::gGame) zel::gGame->FontsChanged();
}
EMSCRIPTEN_KEEPALIVE void zel_reader_press(int index) {
    if (zel::gGame) zel::gGame->ReaderPress(index);
}
EMSCRIPTEN_KEEPALIVE void zel_reader_focus(int index) {
    if (zel::gGame) zel::gGame->ReaderFocus(index);
}
EMSCRIPTEN_KEEPALIVE const char* zel_drag_stats() { return zel::Keep(zel::gGame ? zel::gGame->DragStats() : "null"); }
EMSCRIPTEN_KEEPALIVE const char* zel_run(const char* line) {
    return zel::Keep(zel::gGame ? zel::gGame->Run(line) : "error: not started");
}
}

int main() {
    using namespace zel;
    try {
        gGame = new PageGame();
    } catch (const std::exception& e) {
        js_console(1, (std::string("zellora: cannot start: ") + e.what()).c_str());
        return 1;
    }
    const char* canvas = "#canvas";
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocus);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    // Bubbling, so the name field's element keeps the keys typed into it.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
