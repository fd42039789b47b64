#!/usr/bin/env bash
# Builds the game as a web page with Debian's emscripten into build/web/site (index.html,
# zellora.js, zellora.wasm, the fonts, the sounds, the manifest and icons), and serves it on loopback.
# Usage: tools/web.sh build | serve [PORT] | dist [DIR] | objects [SOURCE...]
#   serve builds first (default port 8016); dist builds, then writes a folder for any static
#   host (default build/web/dist; its cache headers are in docs/web-page.md); objects compiles
#   the portable core and the sources given with the page's flags and lists their object files.
# Needs: ./setup.sh --browser
# The page reads its settings from the zellora.config.json beside it, written from the
# repository's settings file (ZELLORA_CONFIG, default zellora.config.json): build copies the
# store link and the ad units, with no leaderboard; serve adds its leaderboard member. When that names a service on this machine,
# serve starts (or reuses) a local one for the page on plain HTTP at 127.0.0.1:PORT+1 that
# answers the page's origin, and stops the one it started when it ends. See
# docs/configuration.md.
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
# The page's compile flags. tools/check_browser.sh links its run under node from the same
# objects, so CI compiles the portable core once for both.
flags=(-std=c++20 -Wall -Wextra -Wpedantic -Isrc -isystem build/web/inc -DZELLORA_ASSET_DIR='"assets"'
    -Wno-deprecated-experimental-coroutine -fwasm-exceptions -O2)
# The portable core (runtime, game rules, scene assembly) and the files given, in one sorted
# list: the page links its objects in this order.
core_sources() { ls src/protocol/*.cpp src/engine/*.cpp src/game/*/*.cpp src/scene/*.cpp src/scene/*/*.cpp "$@"; }

# Compiles each source given into build/web/obj (each on its own, in parallel, again only
# when it or a header changed) and lists their object files in the array objects.
compile_objects() {
    command -v em++ >/dev/null || { echo "web.sh: em++ not found (run ./setup.sh --browser)" >&2; exit 1; }
    export NODE_PATH=/usr/share/nodejs
    mkdir -p build/web/inc
    # nlohmann-json is header-only; give emscripten its headers without the rest of /usr/include.
    rm -rf build/web/inc/nlohmann && cp -r /usr/include/nlohmann build/web/inc/
    objects=()
    local jobs src obj
    jobs=$(nproc); [ "$jobs" -le 8 ] || jobs=8
    for src in "$@"; do objects+=("build/web/obj/${src%.cpp}.o"); done
    for src in "$@"; do
        obj=build/web/obj/${src%.cpp}.o
        if [ ! -f "$obj" ] || [ -n "$(find src -name '*.h' -newer "$obj" -print -quit)" ] || [ "$src" -nt "$obj" ]; then
            printf '%s\0%s\0' "$src" "$obj"
        fi
    done | xargs -0 -r -n 2 -P "$jobs" bash -c 'a=("$@"); n=${#a[@]}; src=${a[n-2]}; obj=${a[n-1]}
        unset "a[n-1]" "a[n-2]"; mkdir -p "$(dirname "$obj")" && em++ "${a[@]}" -c "$src" -o "$obj"' compile "${flags[@]}"
}

# The page's program: build/web/site/zellora.js and zellora.wasm.
link_page() {
    em++ "${flags[@]}" "${objects[@]}" \
        -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web \
        -sEXPORTED_FUNCTIONS=_main,_zel_state,_zel_run,_zel_drag_stats,_zel_text,_zel_backspace,_zel_fonts_changed,_zel_reader_press,_zel_reader_focus,_malloc,_free \
        -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency \
        --embed-file assets/shapes/catalogue.json@assets/shapes/catalogue.json \
        -o "$site/zellora.js"
    # Chromium compiles every function of a script marked so as it loads, off the page's
    # thread, instead of each one on its first call: the player's first touch runs the touch
    # and sound code without compiling it then.
    sed -i '1i //# allFunctionsCalledOnLoad' "$site/zellora.js"
}

build() {
    local sources
    sources=$(core_sources src/platform/web/*.cpp src/platform/portable/*.cpp \
        src/app/AppSetup.cpp src/app/ScriptDriver.cpp src/app/ScriptView.cpp src/app/StateDump.cpp src/app/FramePacing.cpp \
        src/app/WebMain.cpp)
    # shellcheck disable=SC2086 # the file names have no spaces
    compile_objects $sources
    mkdir -p "$site/fonts"
    # Linked again only when an object, the list of them, this script or the embedded
    # catalogue changed; the list is written once a link succeeded.
    printf '%s\n' "${objects[@]}" > build/web/objects.new
    if [ ! -f "$site/zellora.js" ] || [ ! -f "$site/zellora.wasm" ] || ! cmp -s build/web/objects.new build/web/objects.txt ||
        [ -n "$(find "${objects[@]}" tools/web.sh assets/shapes/catalogue.json -newer "$site/zellora.wasm" -print -quit)" ]; then
        rm -f build/web/objects.txt
        link_page
        mv build/web/objects.new build/web/objects.txt
    fi
    # The page's fonts: subsets holding what the game draws and the letters a player's name
    # may have (Latin, Latin-1, Latin Extended-A, the common punctuation); the full fonts sit
    # beside them and the page fetches one only for a character outside the subset.
    command -v pyftsubset >/dev/null || { echo "web.sh: pyftsubset not found (run ./setup.sh --browser)" >&2; exit 1; }
    subset="U+0020-007E,U+00A0-017F,U+2010-2027,U+202F,U+2030-203A,U+20AC,U+2122,U+25A1,U+FFFD"
    for font in DejaVuSans DejaVuSans-Bold; do
        out="$site/fonts/$font-subset.ttf"
        if [ ! -f "$out" ] || [ "assets/fonts/$font.ttf" -nt "$out" ] || [ tools/web.sh -nt "$out" ]; then
            pyftsubset "assets/fonts/$font.ttf" --unicodes="$subset" --layout-features='*' --output-file="$out" 2>/dev/null
        fi
    done
    build_catalogues
    build_cjk_fonts
    sed "s/@FONT_SUBSET@/$subset/; s|@CJK_FONTS@|$(cat build/web/cjk-fonts.json)|" web/index.html > "$site/index.html"
    cp web/manifest.webmanifest web/reader.js "$site/"
    # Pillow comes from Debian's python3-pil; a python3 earlier on PATH (pyenv, a venv) may lack it.
    python=python3
    if ! python3 -c 'import PIL' 2>/dev/null && [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; fi
    "$python" tools/web_icons.py "$site"
    mkdir -p "$site/assets/sounds" && cp assets/sounds/*.ogg "$site/assets/sounds/"
    cp assets/fonts/DejaVuSans.ttf assets/fonts/DejaVuSans-Bold.ttf "$site/fonts/"
    page_settings "${ZELLORA_CONFIG:-zellora.config.json}" "" >/dev/null
    versioned_files
    echo "web.sh: built $site (files of this build in $site/$(cat "$site/VERSION"))"
}

# The files that only change with a build (the game's code, fonts and sounds) go into a folder
# named after their content, v-HASH, which hosts may cache for good; index.html names that
# folder, and the service worker (sw.js) keeps it and the page for playing offline. Text files
# get a gzip -9 copy beside them (FILE.gz) for servers that send precompressed files.
versioned_files() {
    local files=(zellora.js zellora.wasm reader.js fonts locale assets/sounds) version old
    version=v-$( (cd "$site" && find "${files[@]}" -type f ! -name '*.gz' | LC_ALL=C sort | xargs sha256sum) | sha256sum | cut -c1-12)
    for old in "$site"/v-*; do [ "$old" = "$site/$version" ] || rm -rf "$old"; done
    if [ ! -d "$site/$version" ]; then
        mkdir -p "$site/$version.tmp/assets"
        cp -r "$site/zellora.js" "$site/zellora.wasm" "$site/reader.js" "$site/fonts" "$site/locale" "$site/$version.tmp/"
        cp -r "$site/assets/sounds" "$site/$version.tmp/assets/"
        find "$site/$version.tmp" -name '*.gz' -delete
        mv "$site/$version.tmp" "$site/$version"
    fi
    echo "$version" > "$site/VERSION"
    sed -i "s/@VERSION@/$version/g" "$site/index.html"
    # Kept for offline play: everything but the full fonts, which a page fetches only for a
    # character outside the subsets, and the languages' catalogues and CJK fonts, fetched
    # only for a language or a name that needs them (the service worker keeps each once it came).
    local precache
    precache=$(cd "$site" && { printf '%s\n' ./ manifest.webmanifest zellora.config.json icon-192.png icon-512.png \
        apple-touch-icon.png; find "$version" -type f ! -name '*.gz' ! -name DejaVuSans.ttf ! -name DejaVuSans-Bold.ttf \
        ! -path '*/fonts/cjk/*' ! -path '*/locale/*' |
        LC_ALL=C sort; } | python3 -c 'import json, sys; print(json.dumps(sys.stdin.read().split()))')
    sed -e "s/@VERSION@/$version/g" -e "s|@PRECACHE@|$precache|" web/sw.js > "$site/sw.js"
    local f
    for f in "$site/index.html" "$site/sw.js" "$site/manifest.webmanifest" "$site/$version/zellora.js" "$site/$version/reader.js" \
        "$site/$version/zellora.wasm" "$site/$version"/fonts/*.ttf; do
        [ -f "$f.gz" ] && [ "$f.gz" -nt "$f" ] || gzip -9 -n -k -f "$f"
    done
}

# A folder any static host serves: the page, its service worker and manifest, this build's
# versioned files with their .gz copies, and the page's settings from the repository's
# settings file (its leaderboard kept only when it names a service on another machine, as
# a browser elsewhere cannot reach this one's). _headers has the cache headers (the format
# Netlify and Cloudflare Pages read; docs/web-page.md gives them for nginx and others).
dist() {
    local out=${1:-build/web/dist} version
    version=$(cat "$site/VERSION")
    # The folder is written afresh: only an empty one or an earlier dist is replaced.
    if [ -d "$out" ] && [ -n "$(ls -A "$out")" ] && [ ! -f "$out/sw.js" ]; then
        echo "web.sh: $out holds other files; give an empty folder or an earlier dist" >&2
        exit 2
    fi
    rm -rf "$out" && mkdir -p "$out"
    cp -r "$site/index.html" "$site/index.html.gz" "$site/sw.js" "$site/sw.js.gz" "$site/manifest.webmanifest" \
        "$site/manifest.webmanifest.gz" "$site"/icon-*.png "$site/apple-touch-icon.png" "$site/$version" "$out/"
    python3 - "${ZELLORA_CONFIG:-zellora.config.json}" "$out/zellora.config.json" <<'PY'
import ipaddress, json, os, sys, urllib.parse
source, out = sys.argv[1], sys.argv[2]
settings = json.load(open(source)) if os.path.isfile(source) else {}
shared = ("storeBaseUrl", "appIdentifier", "adBannerUnitId", "adInterstitialUnitId", "adRewardedUnitId", "adTestDeviceId",
          "adFill")
page = {k: settings[k] for k in shared if k in settings}
board = settings.get("leaderboard")
if isinstance(board, dict) and board.get("baseUrl"):
    host = urllib.parse.urlsplit(board["baseUrl"]).hostname or ""
    try:
        local = host == "localhost" or ipaddress.ip_address(host).is_loopback
    except ValueError:
        local = False
    if not local:
        page["leaderboard"] = {k: v for k, v in board.items() if k not in ("caFile", "allowOrigins")}
with open(out, "w") as f:
    json.dump(page, f, indent=2)
    f.write("\n")
PY
    cat > "$out/_headers" <<H
/$version/*
  Cache-Control: public, max-age=31536000, immutable
/
  Cache-Control: no-cache
/index.html
  Cache-Control: no-cache
/sw.js
  Cache-Control: no-cache
/manifest.webmanifest
  Cache-Control: no-cache
/zellora.config.json
  Cache-Control: no-cache
/*.png
  Cache-Control: public, max-age=86400
H
    echo "web.sh: wrote $out (serve it as static files; cache headers in $out/_headers and docs/web-page.md)"
}

# The translations for the page: each po/<language>.po compiled by msgfmt into
# locale/<language>.mo, which the page fetches when the player's language is that one.
build_catalogues() {
    command -v msgfmt >/dev/null || { echo "web.sh: msgfmt not found (run ./setup.sh)" >&2; exit 1; }
    mkdir -p "$site/locale"
    for po in po/*.po; do
        lang=$(basename "$po" .po)
        [ "$site/locale/$lang.mo" -nt "$po" ] || msgfmt --check -o "$site/locale/$lang.mo" "$po"
    done
}

# Japanese, Korean and Chinese for the page, from Debian's Noto Sans CJK (fonts-noto-cjk):
# for each of those languages a small font with just the characters its catalogue uses
# (the face of that language, bold as the labels are), and the whole of the three scripts
# in slices for players' names; the page lists each with its characters and the browser
# fetches one only when a label needs one of them. Their list goes into index.html from
# build/web/cjk-fonts.json.
build_cjk_fonts() {
    local regular=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc bold=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
    [ -f "$regular" ] && [ -f "$bold" ] || { echo "web.sh: Noto Sans CJK not found (run ./setup.sh)" >&2; exit 1; }
    mkdir -p "$site/fonts/cjk"
    /usr/bin/python3 - "$site/fonts/cjk" "$regular" "$bold" >build/web/cjk-fonts.json <<'PY'
import json, os, re, subprocess, sys
out, regular, bold = sys.argv[1:4]
# The face in Noto's collection for each language: the shared ideographs differ in form.
faces = {"ja": 0, "ko": 1, "zh_CN": 2}
def ranges(codes):
    spans = []
    for c in sorted(codes):
        if spans and c == spans[-1][1] + 1:
            spans[-1][1] = c
        else:
            spans.append([c, c])
    return ",".join("U+%X" % a if a == b else "U+%X-%X" % (a, b) for a, b in spans)
def subset(font, face, unicodes, name, source):
    path = os.path.join(out, name + ".woff2")
    if not os.path.exists(path) or os.path.getmtime(path) < os.path.getmtime(source):
        subprocess.run(["pyftsubset", font, "--font-number=%d" % face, "--unicodes=" + unicodes, "--flavor=woff2",
                        "--layout-features=*", "--output-file=" + path], check=True, stderr=subprocess.DEVNULL)
    return "fonts/cjk/" + name + ".woff2"
result = {"ui": {}, "names": []}
for lang, face in faces.items():
    text = open("po/%s.po" % lang, encoding="utf-8").read()
    shown = "".join(re.findall(r'^msgstr(?:\[\d+\])? "(.*)"$', text, re.M))
    codes = {ord(c) for c in shown if ord(c) >= 0x2E80}
    unicodes = ranges(codes)
    # Loaded on purpose when the language is this one, so the page needs no list of its characters.
    result["ui"][lang] = subset(bold, face, unicodes, "ui-" + lang, "po/%s.po" % lang)
# Slices of the scripts for names, in the Japanese face, regular (the browser makes it bold).
slices = [(0x2E80, 0x33FF), (0x3400, 0x4DBF), (0xF900, 0xFAFF), (0xFE30, 0xFE4F), (0xFF00, 0xFFEF),
          (0x1100, 0x11FF), (0xA960, 0xA97F), (0xD7B0, 0xD7FF)]
slices += [(a, min(a + 3499, 0x9FFF)) for a in range(0x4E00, 0xA000, 3500)]
slices += [(a, min(a + 3799, 0xD7AF)) for a in range(0xAC00, 0xD7B0, 3800)]
for a, b in slices:  # fonts/cjk/names-<first>.woff2 holds first..last
    subset(regular, 0, "U+%X-%X" % (a, b), "names-%04X" % a, regular)
    result["names"].append([a, b])
print(json.dumps(result, separators=(",", ":")))
PY
}

# Writes the page's settings from the repository's settings file "$1": the store link and
# the ad units as the desktop game has them (so the page shows the same house ads) and,
# given a port "$2", its leaderboard member, pointed at http://127.0.0.1:"$2" when the
# service it names is on this machine (the browser does not trust the development CA),
# without caFile. Prints "local" then.
page_settings() {
    python3 - "$1" "$2" "$site/zellora.config.json" <<'PY'
import ipaddress, json, os, sys, urllib.parse
source, service_port, out = sys.argv[1], sys.argv[2], sys.argv[3]
settings = json.load(open(source)) if os.path.isfile(source) else {}
board = settings.get("leaderboard") or {}
shared = ("storeBaseUrl", "appIdentifier", "adBannerUnitId", "adInterstitialUnitId", "adRewardedUnitId",
          "adTestDeviceId", "adFill")
page = {k: settings[k] for k in shared if k in settings}
if service_port and isinstance(board, dict) and board.get("baseUrl"):
    board = {k: v for k, v in board.items() if k not in ("caFile", "allowOrigins")}
    host = urllib.parse.urlsplit(board["baseUrl"]).hostname or ""
    try:
        loopback = host == "localhost" or ipaddress.ip_address(host).is_loopback
    except ValueError:
        loopback = False
    if loopback:
        board["baseUrl"] = "http://127.0.0.1:" + service_port
        print("local")
    page["leaderboard"] = board
with open(out, "w") as f:
    json.dump(page, f, indent=2)
    f.write("\n")
PY
}

port_open() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }

serve() {
    port=${1:-8016}
    service_port=$((port + 1))
    config=${ZELLORA_CONFIG:-zellora.config.json}
    started="" server=""
    # Whatever ends serve (Ctrl-C, a signal, an error) stops what it started.
    trap 'for p in $server $started; do kill "$p" 2>/dev/null || true; done' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    if [ "$(page_settings "$config" "$service_port")" = local ]; then
        if port_open 127.0.0.1 "$service_port"; then
            echo "web.sh: using the leaderboard service already on 127.0.0.1:$service_port"
        else
            cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
            cmake --build build -j"$(nproc)" --target zellora-leaderboard >/dev/null
            data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Zellora/Zellora"
            mkdir -p "$data_dir"
            log="$data_dir/leaderboard-page.log"
            tools/daily_secret.sh "$data_dir/daily-secret"
            ./build/server/zellora-leaderboard --config "$config" --db "$data_dir/leaderboard-page.db" \
                --daily-secret-file "$data_dir/daily-secret" \
                --listen "127.0.0.1:$service_port" --allow-origin "http://127.0.0.1:$port" \
                --allow-origin "http://localhost:$port" </dev/null >>"$log" 2>&1 &
            started=$!
            for _ in $(seq 50); do
                port_open 127.0.0.1 "$service_port" && break
                kill -0 "$started" 2>/dev/null || break
                sleep 0.1
            done
            if port_open 127.0.0.1 "$service_port"; then
                echo "web.sh: leaderboard service for the page on http://127.0.0.1:$service_port (log: $log)"
            else
                echo "web.sh: the leaderboard service did not start (see $log); the page plays without it" >&2
                started=""
            fi
        fi
    fi
    echo "web.sh: open http://127.0.0.1:$port/"
    python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" &
    server=$!
    wait "$server"
}
case "${1:-}" in
    build) build ;;
    # The portable core and the sources given, compiled with the page's flags; prints the objects.
    # shellcheck disable=SC2086
    objects) shift; sources=$(core_sources); compile_objects $sources "$@"; printf '%s\n' "${objects[@]}" ;;
    serve) build && serve "${2:-}" ;;
    dist) build && dist "${2:-}" ;;
    *) echo "usage: tools/web.sh build | serve [PORT] | dist [DIR] | objects [SOURCE...]" >&2; exit 2 ;;
esac
