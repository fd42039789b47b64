// The SDL2 window, its event pump and its frames. Drawing goes through SDL_Renderer with
// batching on, so a frame's pixel work is one pass in SDL_RenderPresent.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlRenderer.h"

namespace zel::sdl {

namespace {

// The usable area of the screen that holds the middle of `p` (the first screen when none does).
ScreenRect UsableAreaFor(const WindowPlace& p) {
    const int n = SDL_GetNumVideoDisplays();
    int chosen = 0;
    if (p.placed)
        for (int i = 0; i < n; ++i) {
            SDL_Rect b;
            const SDL_Point mid{p.x + p.w / 2, p.y + p.h / 2};
            if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&mid, &b)) {
                chosen = i;
                break;
            }
        }
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(chosen, &r) != 0 && SDL_GetDisplayBounds(chosen, &r) != 0) return {0, 0, 100000, 100000};
    return {r.x, r.y, r.w, r.h};
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowPlace& want, bool fit, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as touch events only
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Drawing commands are queued and run in SDL_RenderPresent in every renderer (SDL turns
    // batching off when SDL_RENDER_DRIVER names one), so a frame's pixels are one pass.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    WindowPlace at = want;
    if (fit) at = want.FittedInto(UsableAreaFor(want));
    const int x = at.placed ? at.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = at.placed ? at.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    w->window_ = SDL_CreateWindow("Zellora", x, y, at.w, at.h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (fit) SDL_SetWindowMinimumSize(w->window_, WindowPlace::kMinW, WindowPlace::kMinH);
    w->keepMinimum_ = fit;
    w->placePending_ = fit;
    w->fittedX_ = at.x;
    w->fittedY_ = at.y;
    w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!w->sdlRenderer_) w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdlRenderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_StopTextInput();  // on only while the name field has the focus
    w->UpdateSize();
    return w;
}

WindowPlace SdlWindow::Place() const {
    WindowPlace p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.w, &p.h);
    p.placed = true;
    return p;
}

SdlWindow::~SdlWindow() {
    for (SDL_GameController* c : controllers_)
        if (c) SDL_GameControllerClose(c);
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::StartDrawing(const PicturePainter& painter, const std::string& assetDir, Log* log) {
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, painter, assetDir, log);
    renderer_->SetOutputSize(size_.pixelsW, size_.pixelsH);
}

void SdlWindow::UpdateSize() {
    SDL_GetWindowSize(window_, &size_.pointsW, &size_.pointsH);
    SDL_GetRendererOutputSize(sdlRenderer_, &size_.pixelsW, &size_.pixelsH);
    if (renderer_) renderer_->SetOutputSize(size_.pixelsW, size_.pixelsH);
}

bool SdlWindow::PollEvent(WindowEvent& out) {
    // A window manager puts its frame, not the drawing area, where a new window asked to
    // be, so the drawing area lands a title bar lower: past the bottom of a screen it was
    // fitted to, and lower still at every launch from the kept place. Once the frame's
    // size has come in, SDL places the drawing area itself (without a window manager
    // there is no frame and the window is where it asked to be).
    int top = 0;
    if (placePending_ && shown_ && SDL_GetWindowBordersSize(window_, &top, nullptr, nullptr, nullptr) == 0 && top > 0) {
        placePending_ = false;
        SDL_SetWindowPosition(window_, fittedX_, fittedY_);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Without a window manager (or with one that ignores the hint) nothing else
            // keeps the window from a size where the controls no longer fit.
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            if (keepMinimum_ && (w < WindowPlace::kMinW || h < WindowPlace::kMinH))
                SDL_SetWindowSize(window_, std::max(w, WindowPlace::kMinW), std::max(h, WindowPlace::kMinH));
            UpdateSize();
        }
        // A controller plugged in (or there at start) is opened so its buttons report;
        // SDL closes one that goes away.
        if (e.type == SDL_CONTROLLERDEVICEADDED && SDL_IsGameController(e.cdevice.which))
            controllers_.push_back(SDL_GameControllerOpen(e.cdevice.which));
        if (translator_.Translate(e, size_, out)) return true;
    }
    return false;
}

bool SdlWindow::WaitEvent(int timeoutMs) { return SDL_WaitEventTimeout(nullptr, timeoutMs) != 0; }

void SdlWindow::Draw(const DrawList& list, bool caretVisible) {
    if (renderer_) renderer_->Draw(list, caretVisible);
}

void SdlWindow::Invalidate() {
    if (renderer_) renderer_->Invalidate();
}

void SdlWindow::Present() {
    // The window maps just before its first frame is presented: SDL skips the present of a
    // hidden window, so showing it after would put the first frame on screen only when the
    // window's first expose had it drawn a second time.
    const bool first = !shown_;
    if (first) {
        shown_ = true;
        SDL_ShowWindow(window_);
    }
    SDL_RenderPresent(sdlRenderer_);
    if (first) {
        // Game controllers are optional: without the subsystem the keyboard still plays.
        // Looking for them (udev, every input device) waits until the game is on screen;
        // those plugged in already arrive as added devices.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_ClearError();
    }
}

bool SdlWindow::hadCaret() const { return renderer_ && renderer_->hadCaret(); }

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

std::uint32_t SdlWindow::ticks() const { return SDL_GetTicks(); }

bool SdlWindow::Screenshot(const std::string& path, std::string& error) {
    const int w = size_.pixelsW, h = size_.pixelsH;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0)
        return error = std::string("cannot read the frame: ") + SDL_GetError(), false;
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return WritePng(path, w, h, pixels, &error);
}

std::string SdlWindow::UserDataFolder() {
    char* p = SDL_GetPrefPath("Zellora", "Zellora");
    std::string s = p ? p : ".";
    SDL_free(p);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace zel::sdl
