// The desktop game: an SDL2 window that runs the whole game scene with the SDL sound,
// text entry and browser services, draws it on change and sleeps while nothing moves.
// Also the screenshot mode (`--frames N --screenshot FILE`) that CI runs without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/input.h"
#include "engine/math.h"
#include "scene/GameScene.h"

namespace zel {

class DesktopScript;

struct DesktopOptions {
    std::string dataDir;     // preference store folder; empty: SDL's per-user folder for Zellora
    std::string configPath;  // deployment settings; empty: zellora.config.json beside the program
                             // or in the working folder, else the built-in defaults
    bool hasSeed = false;    // without a seed the generator starts from the clock
    std::uint32_t seed = 0;
    int width = 540, height = 960;  // window size in screen points
    int frames = 0;                 // run this many frames (after the script) and quit; 0: until closed
    std::string screenshotPath;     // with frames: PNG of the last frame
    std::string scriptPath;         // input script run first on the fixed 60 Hz clock (docs/scripted-runs.md)
    bool stats = false;             // print frame timings at exit (also env ZELLORA_DESKTOP_STATS=1)
    // Called once the scene is built and awake, before the first frame.
    std::function<void(Scene&, GameSceneRefs&)> onSceneBuilt;
    // Runs one script line (docs/scripted-runs.md); answers false for a line it can't run.
    // Without it the window ignores its script.
    std::function<bool(const std::string& line, DesktopScript& run)> scriptCommand;
};

// What a script command may do in the window: step frames on the fixed clock and move the
// pointer, in pixels of the 1080 x 1920 virtual screen the scripts use.
class DesktopScript {
public:
    virtual ~DesktopScript() = default;
    virtual Scene& scene() = 0;
    virtual GameSceneRefs& refs() = 0;
    virtual void Frames(int count) = 0;
    virtual void Pointer(PointerPhase phase, Vec2 virtualScreen) = 0;  // followed by one frame
    virtual Vec2 ToVirtual(Vec2 screen) const = 0;                     // scene pixels to virtual
};

// Runs the game until the window closes (or the frames are done). Answers the exit status.
int RunDesktop(const DesktopOptions& opts);

}  // namespace zel
