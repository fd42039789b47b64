#!/usr/bin/env bash
# Checks that the portable core (runtime, game rules, scene assembly, and the front-end
# core every front end shares: start-up, script commands, state dump) still compiles for
# the browser with Debian's emscripten (clang 14, libc++ 13), and runs a short game under
# node. It links with the page's objects (tools/web.sh objects, kept in build/web/obj), so
# the core is compiled once for this check and the page.
# Needs: apt-get install emscripten nodejs. Usage: tools/check_browser.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v em++ >/dev/null || { echo "check_browser: em++ not found (apt-get install emscripten)" >&2; exit 1; }
export NODE_PATH=/usr/share/nodejs
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat > "$out/smoke.cpp" <<'CPP'
// Ten seconds of the real game on the headless devices, built through the start-up every
// front end shares: it must build, run, start the music and answer a script's dump.
#include <cstdio>
#include <sstream>
#include "app/AppSetup.h"
#include "app/ScriptDriver.h"
#include "engine/prefs.h"
#include "engine/scene.h"
#include "game/rules/ReplayCheck.h"
#include "game/shape/ShapeCatalogue.h"
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include "platform/headless/HeadlessDevices.h"
#include "scene/GameScene.h"
using namespace zel;
struct Host final : ScriptHost {
    Scene* s = nullptr;
    GameSceneRefs r;
    const GameArt* a = nullptr;
    Scene& scene() override { return *s; }
    GameSceneRefs& refs() override { return r; }
    const GameArt& art() override { return *a; }
    void Frames(int n) override { for (int i = 0; i < n; ++i) s->Frame(1.f / 60); }
    void Pointer(PointerPhase phase, Vec2 v) override { s->PushPointer(phase, v, pointerKind); s->Frame(1.f / 60); }
    void Settle(double) override { s->Frame(1.f / 60); }
};
int main() {
    AppSetup setup(3);
    AppBackends backends;
    backends.prefs = std::make_unique<MemoryPreferenceStore>();
    setup.Use("assets", std::move(backends));
    RecordingAudioDevice audio;
    RecordingUrlOpener url;
    RecordingTextInput text;
    Scene scene(setup.MakeServices(audio, url, text, LocalDateTime{2026, 1, 5, 12, 0, 0}));
    scene.SetScreenSize(VirtualScreen::kWidth, VirtualScreen::kHeight);
    Host host;
    host.s = &scene, host.a = setup.art.get();
    host.r = setup.Build(scene);
    GameSceneRefs& refs = host.r;
    for (int i = 0; i < 600; ++i) scene.Frame(1.f / 60);
    const auto started = audio.TakeNew();
    // The rules deal and score alike here and natively: a long game the desktop played.
    auto read = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    };
    const std::string verdict = VerdictJson(CheckReplay(read("tests/data/replay-300.txt"),
        ToPieceShapes(LoadShapeCatalogue(DefaultShapeCataloguePath("assets")))));
    const bool sameRules = verdict == read("tests/data/replay-300.verdict.json");
    std::printf("browser build checked a 300-placement replay: %s\n", sameRules ? "the native outcome" : verdict.c_str());
    std::ostringstream dumped;
    ScriptDriver driver(host, dumped, false);
    driver.Run("dump");
    const bool dumps = dumped.str().find("\"area\":\"tutorial\"") != std::string::npos;
    std::printf("browser build's dump: %s\n", dumps ? "the tutorial's" : dumped.str().c_str());
    const bool ok = sameRules && dumps && !started.empty() && started[0].clip == "backGround" && refs.instructionGame->activeInHierarchy();
    std::printf("browser build ran %llu frames\n", static_cast<unsigned long long>(scene.time().frameCount));
    std::printf("browser: %d passed, %d failed\n", ok ? 1 : 0, ok ? 0 : 1);
    return ok ? 0 : 1;
}
CPP
# The run's own source, written again only when it changed, so its object is kept too.
mkdir -p build/web/check
cmp -s "$out/smoke.cpp" build/web/check/smoke.cpp || cp "$out/smoke.cpp" build/web/check/smoke.cpp
objects=$(tools/web.sh objects src/app/AppSetup.cpp src/app/FramePacing.cpp src/app/ScriptDriver.cpp \
    src/app/ScriptView.cpp src/app/StateDump.cpp build/web/check/smoke.cpp)
# shellcheck disable=SC2086 # the file names have no spaces
em++ -O2 -fwasm-exceptions $objects -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -o "$out/smoke.js"
node "$out/smoke.js"
