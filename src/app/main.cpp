// Zellora's program: parses the command line and runs the desktop game or the scripted
// headless mode.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "app/HeadlessRunner.h"
#if ZELLORA_HAVE_SDL
#include "app/DesktopRunner.h"
#endif

namespace {

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: zellora [--data-dir DIR] [--config FILE] [--seed N] [--clock YYYY-MM-DDTHH:MM:SS]\n"
                 "               [--frames N] [--screenshot FILE] [--script FILE] [--window WxH]\n"
                 "       zellora --headless [--data-dir DIR] [--config FILE] [--seed N]\n"
                 "               [--clock YYYY-MM-DDTHH:MM:SS] [--script FILE|-]\n"
                 "       zellora [--headless] --replay FILE\n"
                 "       zellora --verify FILE\n"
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
    zel::AppOptions opts;
    bool headless = false;
    std::string verifyPath;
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
            opts.seedGiven = true;
        }
        else if (a == "--script") opts.scriptPath = value("a file or -");
        else if (a == "--replay") opts.replayPath = value("a replay file");
        else if (a == "--verify") verifyPath = value("a replay file");
        else if (a == "--frames") opts.frames = static_cast<int>(std::strtol(value("a number"), nullptr, 10));
        else if (a == "--screenshot") opts.screenshotPath = value("a file");
        else if (a == "--window") {
            const char* v = value("a size WxH");
            char tail = 0;
            if (std::sscanf(v, "%dx%d%c", &opts.windowW, &opts.windowH, &tail) != 2 || opts.windowW < 100 ||
                opts.windowH < 100 || opts.windowW > 8000 || opts.windowH > 8000) {
                std::fprintf(stderr, "zellora: --window wants WxH between 100x100 and 8000x8000, got \"%s\"\n", v);
                return 2;
            }
        }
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
    if (!verifyPath.empty()) return zel::RunVerify(verifyPath);
    if (headless) return zel::RunHeadless(opts);
#if ZELLORA_HAVE_SDL
    return zel::RunDesktop(opts);
#else
    std::fprintf(stderr, "zellora: built without the desktop front end; running headless.\n");
    return zel::RunHeadless(opts);
#endif
}
