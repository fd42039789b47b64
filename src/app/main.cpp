// Zellora's program: parses the command line and runs the desktop game or the scripted
// headless mode.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/ScriptDriver.h"
#if ZELLORA_HAVE_SDL && __has_include("platform/sdl/DesktopApp.h")
#include "platform/sdl/DesktopApp.h"
#define ZELLORA_DESKTOP_APP 1
#endif

namespace {

#if ZELLORA_DESKTOP_APP
// Lets the window run the same script commands as the headless mode.
class WindowScriptHost : public zel::ScriptHost {
public:
    zel::DesktopScript* run = nullptr;
    zel::Scene* builtScene = nullptr;
    zel::GameSceneRefs* builtRefs = nullptr;
    zel::Scene& scene() override { return *builtScene; }
    zel::GameSceneRefs& refs() override { return *builtRefs; }
    const zel::GameArt& art() override { return *builtRefs->art; }
    void Frames(int count) override { run->Frames(count); }
    void Pointer(zel::PointerPhase phase, zel::Vec2 virtualScreen) override { run->Pointer(phase, virtualScreen); }
};
#endif

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: zellora [--data-dir DIR] [--config FILE] [--seed N]\n"
                 "               [--frames N] [--screenshot FILE] [--script FILE]\n"
                 "       zellora --headless [--data-dir DIR] [--config FILE] [--seed N]\n"
                 "               [--clock YYYY-MM-DDTHH:MM:SS] [--script FILE|-]\n"
                 "Without --headless the game opens its window. See docs/scripted-runs.md.\n");
}

bool ParseClock(const char* s, zel::LocalDateTime& out) {
    return std::sscanf(s, "%d-%d-%dT%d:%d:%d", &out.year, &out.month, &out.day, &out.hour, &out.minute,
                       &out.second) == 6 &&
           out.month >= 1 && out.month <= 12 && out.day >= 1 && out.day <= 31 && out.hour >= 0 && out.hour < 24 &&
           out.minute >= 0 && out.minute < 60 && out.second >= 0 && out.second < 61;
}

}  // namespace

int main(int argc, char** argv) {
    zel::HeadlessOptions opts;
    bool headless = false;
    bool seedGiven = false;
    long frames = 0;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zellora: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") headless = true;
        else if (a == "--data-dir") opts.dataDir = value("a folder");
        else if (a == "--config") opts.configPath = value("a file");
        else if (a == "--seed") {
            opts.seed = static_cast<std::uint32_t>(std::strtoul(value("a number"), nullptr, 10));
            seedGiven = true;
        }
        else if (a == "--script") opts.scriptPath = value("a file or -");
        else if (a == "--frames") frames = std::strtol(value("a number"), nullptr, 10);
        else if (a == "--screenshot") screenshot = value("a file");
        else if (a == "--clock") {
            const char* c = value("YYYY-MM-DDTHH:MM:SS");
            if (!ParseClock(c, opts.clock)) {
                std::fprintf(stderr, "zellora: --clock wants YYYY-MM-DDTHH:MM:SS, got \"%s\"\n", c);
                return 2;
            }
            opts.clockGiven = true;
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "zellora: unknown option \"%s\"\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (headless) return zel::RunHeadless(opts);
#if ZELLORA_DESKTOP_APP
    zel::DesktopOptions d;
    d.dataDir = opts.dataDir;
    d.configPath = opts.configPath;
    d.seed = opts.seed;
    d.hasSeed = seedGiven;
    d.frames = frames;
    d.screenshotPath = screenshot;
    d.scriptPath = opts.scriptPath;
    WindowScriptHost host;
    std::unique_ptr<zel::ScriptDriver> driver;
    d.onSceneBuilt = [&](zel::Scene& scene, zel::GameSceneRefs& refs) {
        host.builtScene = &scene;
        host.builtRefs = &refs;
        driver = std::make_unique<zel::ScriptDriver>(host, std::cout, true);
    };
    d.scriptCommand = [&](const std::string& line, zel::DesktopScript& run) {
        host.run = &run;
        try {
            driver->Run(line);
        } catch (const zel::ScriptError& e) {
            std::fprintf(stderr, "zellora: script: %s\n", e.message.c_str());
        }
        return true;
    };
    return zel::RunDesktop(d);
#else
    (void)frames;
    (void)seedGiven;
    std::fprintf(stderr, "zellora: built without the desktop front end; running headless.\n");
    return zel::RunHeadless(opts);
#endif
}
