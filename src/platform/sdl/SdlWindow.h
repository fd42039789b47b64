// The desktop window over SDL2: opens it (hidden until its first frame), pumps its events
// through SdlEventTranslator, draws frames with SdlRenderer and writes screenshots.
#pragma once

#include <memory>
#include <vector>
#include <string>

#include "engine/picture.h"
#include "engine/services.h"
#include <SDL_gamecontroller.h>

#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/WindowPlace.h"

struct SDL_Window;
struct SDL_Renderer;

namespace zel {
class Log;
}

namespace zel::sdl {

class SdlRenderer;

class SdlWindow final : public WindowDevice {
public:
    // Opens a window at `want` (screen points). With `fit` it is fitted into the usable
    // area of the screen it is on and can't be made smaller than the game's minimum;
    // without, it has exactly the size asked for (screenshots, tests). Null with the
    // reason in `error`.
    static std::unique_ptr<SdlWindow> Open(const WindowPlace& want, bool fit, std::string& error);
    // Where the window is now and its size, to open there next time.
    WindowPlace Place() const;
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Frames are drawn with `painter`'s pictures and the fonts in `assetDir`/fonts (both outlive
    // the window). Until this is called nothing is drawn.
    void StartDrawing(const PicturePainter& painter, const std::string& assetDir, Log* log);

    bool PollEvent(WindowEvent& out) override;
    bool WaitEvent(int timeoutMs) override;
    int width() const override { return size_.pixelsW; }
    int height() const override { return size_.pixelsH; }
    // Draws what changed since the last frame drawn; after Invalidate, the whole frame.
    void Draw(const DrawList& list, bool caretVisible) override;
    void Invalidate();
    void Present() override;
    bool hadCaret() const override;
    int refreshRate() const override;
    std::uint32_t ticks() const override;
    bool Screenshot(const std::string& path, std::string& error) override;

    // The per-user folder SDL gives for Zellora's data, without its trailing slash.
    static std::string UserDataFolder();

private:
    SdlWindow() = default;
    void UpdateSize();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlEventTranslator translator_;
    WindowSize size_;
    bool shown_ = false;
    bool keepMinimum_ = false;
    // Where the window's drawing area was fitted: set again once the window manager's
    // frame around it is known.
    bool placePending_ = false;
    int fittedX_ = 0, fittedY_ = 0;
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace zel::sdl
