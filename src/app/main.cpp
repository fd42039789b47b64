// Zellora's program: parses the command line (CLI11) and runs the desktop game, the scripted
// headless mode or the replay checker. Every number is taken whole or refused: a bad option
// ends the program with one line and status 2.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/HeadlessRunner.h"
#include "protocol/WholeNumberOption.h"
#if ZELLORA_HAVE_SDL
#include "app/DesktopRunner.h"
#endif

namespace {

// Fills one AppOptions from the command line and then starts a single run mode, whose result
// becomes the exit status. CLI11 writes most fields while it parses; the window size and the clock
// arrive as text and are taken apart afterwards, because each packs several numbers into one
// value. A request for help is answered before those two are checked, and a mode is chosen only
// once both have passed.
constexpr const char* kUsage =
    "usage: zellora [--data-dir DIR] [--config FILE] [--seed N] [--clock YYYY-MM-DDTHH:MM:SS]\n"
    "               [--frames N] [--screenshot FILE] [--script FILE] [--window WxH]\n"
    "       zellora --headless [--data-dir DIR] [--config FILE] [--seed N]\n"
    "               [--clock YYYY-MM-DDTHH:MM:SS] [--script FILE|-]\n"
    "       zellora [--headless] --replay FILE\n"
    "       zellora --verify FILE\n"
    "Without --headless the game opens its window. See docs/scripted-runs.md.\n";

// Wants exactly six conversions. With "2030-05-01T10:00:00Z" the tail takes the Z, the count
// becomes 7 and the text is refused; a date without a time stops at 3. Second 60 passes, which
// leaves room for a leap second. A refusal can leave `out` partly filled, so the caller must not
// go on with it.
bool ParseClock(const std::string& s, zel::LocalDateTime& out) {
    char tail = 0;
    return std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d%c", &out.year, &out.month, &out.day, &out.hour, &out.minute,
                       &out.second, &tail) == 6 &&
           out.month >= 1 && out.month <= 12 && out.day >= 1 && out.day <= 31 && out.hour >= 0 && out.hour < 24 &&
           out.minute >= 0 && out.minute < 60 && out.second >= 0 && out.second < 61;
}

}  // namespace

int main(int argc, char** argv) {
    zel::AppOptions opts;
    bool headless = false;
    std::string verifyPath, window, clock;
    CLI::App app{"Zellora"};
    // Called without a name, this removes CLI11's built-in help option, which frees -h and --help
    // for the plain flag registered below.
    app.set_help_flag();  // the usage above is the help
    bool help = false;
    app.add_flag("-h,--help", help);
    app.add_flag("--headless", headless);
    app.add_option("--data-dir", opts.dataDir);
    app.add_option("--config", opts.configPath);
    app.add_option("--seed", opts.seed)->transform(zel::WholeNumberOption(0, 4294967295LL));
    app.add_option("--script", opts.scriptPath);
    app.add_option("--replay", opts.replayPath);
    app.add_option("--verify", verifyPath);
    app.add_option("--frames", opts.frames)->transform(zel::WholeNumberOption(0, 100000000));
    app.add_option("--screenshot", opts.screenshotPath);
    app.add_option("--window", window);
    app.add_option("--clock", clock);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        for (char& c : what)
            if (c == '\n') c = ' ';
        std::fprintf(stderr, "zellora: %s (zellora --help lists the options)\n", what.c_str());
        return 2;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Asked of the parser rather than of the value, so that an explicit --seed 0 still counts as
    // given.
    opts.seedGiven = app.count("--seed") > 0;
    // An empty value counts as not given, here and for the clock below.
    if (!window.empty()) {
        char tail = 0;
        // "800x600" converts two fields and passes; "800x600px" also fills the tail, making three.
        // The count is tested first, so the bounds are compared only when both numbers were read.
        if (std::sscanf(window.c_str(), "%dx%d%c", &opts.windowW, &opts.windowH, &tail) != 2 || opts.windowW < 100 ||
            opts.windowH < 100 || opts.windowW > 8000 || opts.windowH > 8000) {
            std::fprintf(stderr, "zellora: --window wants WxH between 100x100 and 8000x8000, got \"%s\"\n", window.c_str());
            return 2;
        }
        opts.windowGiven = true;
    }
    if (!clock.empty()) {
        if (!ParseClock(clock, opts.clock)) {
            std::fprintf(stderr, "zellora: --clock wants YYYY-MM-DDTHH:MM:SS, got \"%s\"\n", clock.c_str());
            return 2;
        }
        opts.clockGiven = true;
    }
    // The order sets the precedence: --verify wins over --headless and hands on nothing but its
    // path, while a --replay path travels inside `opts` to the runner.
    if (!verifyPath.empty()) return zel::RunVerify(verifyPath);
    if (headless) return zel::RunHeadless(opts);
#if ZELLORA_HAVE_SDL
    return zel::RunDesktop(opts);
#else
    std::fprintf(stderr, "zellora: built without the desktop front end; running headless.\n");
    return zel::RunHeadless(opts);
#endif
}
