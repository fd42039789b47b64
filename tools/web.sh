#!/usr/bin/env bash
# Builds the game as a web page with Debian's emscripten into build/web/site (index.html,
# zellora.js, zellora.wasm, the fonts, the sounds, the manifest and icons), and serves it on loopback.
# Usage: tools/web.sh build | serve [PORT] (serve builds first; default port 8016)
# Needs: ./setup.sh --browser
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
build() {
    command -v em++ >/dev/null || { echo "web.sh: em++ not found (run ./setup.sh --browser)" >&2; exit 1; }
    export NODE_PATH=/usr/share/nodejs
    mkdir -p build/web/inc "$site/fonts"
    # nlohmann-json is header-only; give emscripten its headers without the rest of /usr/include.
    rm -rf build/web/inc/nlohmann && cp -r /usr/include/nlohmann build/web/inc/
    sources=$(ls src/engine/*.cpp src/game/*/*.cpp src/scene/*.cpp src/platform/web/*.cpp \
        src/app/ScriptDriver.cpp src/app/FramePacing.cpp src/app/WebMain.cpp)
    flags=(-std=c++20 -Wall -Wextra -Isrc -isystem build/web/inc -DZELLORA_ASSET_DIR='"assets"'
        -Wno-deprecated-experimental-coroutine -fexceptions -O2)
    # Each source compiled on its own (in parallel, again only when it changed), then linked.
    objects=()
    jobs=$(nproc); [ "$jobs" -le 8 ] || jobs=8
    for src in $sources; do objects+=("build/web/obj/${src%.cpp}.o"); done
    for src in $sources; do
        obj=build/web/obj/${src%.cpp}.o
        if [ ! -f "$obj" ] || [ -n "$(find src -name '*.h' -newer "$obj" -print -quit)" ] || [ "$src" -nt "$obj" ]; then
            printf '%s\0%s\0' "$src" "$obj"
        fi
    done | xargs -0 -r -n 2 -P "$jobs" bash -c 'a=("$@"); n=${#a[@]}; src=${a[n-2]}; obj=${a[n-1]}
        unset "a[n-1]" "a[n-2]"; mkdir -p "$(dirname "$obj")" && em++ "${a[@]}" -c "$src" -o "$obj"' compile "${flags[@]}"
    em++ "${flags[@]}" "${objects[@]}" \
        -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web \
        -sEXPORTED_FUNCTIONS=_main,_zel_state,_zel_run,_zel_drag_stats,_zel_text,_zel_backspace,_malloc,_free \
        -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency \
        --embed-file assets/shapes/catalogue.json@assets/shapes/catalogue.json \
        -o "$site/zellora.js"
    cp web/index.html web/manifest.webmanifest "$site/"
    # Pillow comes from Debian's python3-pil; a python3 earlier on PATH (pyenv, a venv) may lack it.
    python=python3
    if ! python3 -c 'import PIL' 2>/dev/null && [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; fi
    "$python" tools/web_icons.py "$site"
    mkdir -p "$site/assets/sounds" && cp assets/sounds/*.ogg "$site/assets/sounds/"
    cp assets/fonts/DejaVuSans.ttf assets/fonts/DejaVuSans-Bold.ttf "$site/fonts/"
    echo "web.sh: built $site"
}
case "${1:-}" in
    build) build ;;
    serve)
        build
        port=${2:-8016}
        echo "web.sh: open http://127.0.0.1:$port/"
        exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" ;;
    *) echo "usage: tools/web.sh build | serve [PORT]" >&2; exit 2 ;;
esac
