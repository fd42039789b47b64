#!/usr/bin/env bash
# Figures for the game's languages, each beside its floor in the same run:
#  - desktop: start-up to first paint of the returning player's home in Japanese (labels in
#    Noto Sans CJK) beside English, launched by turns under Xvfb, in both SDL renderer
#    modes (budget: Japanese at most 1.1x English);
#  - page: the bytes a first visit in English downloads, beside the page built from a
#    commit before the languages (budget: less than 50 KB more).
# Usage: tools/bench_languages.sh [build-dir] [base-commit]
#   build-dir: a build of this tree (default build-bench); base-commit: the page's floor
#   (default: the merge base with main of the first commit that added po/).
# Needs: Xvfb, python3; for the page, ./setup.sh --browser. Environment: REPS (default 21),
# PAGE=0 (the desktop only).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
zellora=$build/zellora
reps=${REPS:-21}
[[ -x $zellora ]] || { echo "missing $zellora (build the zellora target)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }
work=$(mktemp -d)
xpid=""
cleanup() {
  [[ -n $xpid ]] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
disp=90
while [[ -e /tmp/.X$disp-lock || -e /tmp/.X11-unix/X$disp ]]; do disp=$((disp + 1)); done
Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 1 100); do [[ -e /tmp/.X11-unix/X$disp ]] && break; sleep 0.05; done
export DISPLAY=":$disp" SDL_AUDIODRIVER=dummy

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "Desktop: first paint of the home screen, $reps launches per language and mode, by turns"
for mode in software gl; do
  if [[ $mode == software ]]; then export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0; else unset SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION; fi
  ZELLORA_DESKTOP_STATS=1 python3 - "$work" "$mode" "$reps" "$zellora" <<'PY'
import os, signal, statistics, subprocess, sys, tempfile, time
work, mode, reps, zellora = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
def once(language):
    data = tempfile.mkdtemp(dir=work, prefix="paint.")
    with open(os.path.join(data, "prefs.json"), "w") as f:
        f.write('{"HighScore": 1}\n')
    env = dict(os.environ, LANGUAGE=language)
    t0 = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    p = subprocess.Popen([zellora, "--data-dir", data, "--seed", "7"], stderr=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, text=True, env=env)
    stamp = None
    for line in p.stderr:
        if "first_present_ns=" in line:
            stamp = int(line.split("first_present_ns=")[1].split()[0])
            break
    p.send_signal(signal.SIGTERM)
    try:
        p.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
    return (stamp - t0) / 1e6 if stamp else float("nan")
out = {"en": [], "ja": []}
for i in range(reps):
    for language in (("en", "ja") if i % 2 == 0 else ("ja", "en")):
        out[language].append(once(language))
def q(v):
    v = sorted(v)
    return statistics.median(v), v[len(v) // 4], v[(3 * len(v)) // 4]
en, ja = q(out["en"]), q(out["ja"])
for name, s in (("English", en), ("Japanese", ja)):
    print(f"  {mode:8} {name:9} median {s[0]:6.1f} ms (IQR {s[1]:.1f}-{s[2]:.1f})")
ratio = ja[0] / en[0]
print(f"  {mode:8} Japanese / English = {ratio:.2f}x (budget 1.10x: {'met' if ratio <= 1.10 else 'MISSED'})")
PY
done

echo
echo "Page: a first visit's download in English"
if [[ ${PAGE:-1} == 0 ]]; then
  echo "  skipped (PAGE=0)"
  exit 0
fi
if ! command -v em++ >/dev/null || ! command -v chromium >/dev/null; then
  echo "  skipped: em++ or chromium missing (./setup.sh --browser)"
  exit 0
fi
base=${2:-$(git -C "$root" merge-base main "$(git -C "$root" log --diff-filter=A --format=%H -- po/zellora.pot | tail -n 1)^")}
mkdir -p "$work/base"
git -C "$root" archive "$base" | tar -x -C "$work/base"
(cd "$work/base" && tools/web.sh build >/dev/null)
(cd "$root" && tools/web.sh build >/dev/null)
[ -d "$root/tests/browser/node_modules/playwright-core" ] ||
  (cd "$root/tests/browser" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
cat >"$root/tests/browser/.download-bench.mjs" <<'JS'
// Bytes on the wire for a first visit in English (a phone, an empty cache), per file.
import { chromium } from 'playwright-core';
import { serveSite } from './serve.mjs';
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
for (const dir of process.argv.slice(2)) {
  const site = await serveSite(dir);
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, locale: 'en-GB' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const urls = {}, bytes = {};
  // Each build's files sit in a folder named after their content: compared by name within it.
  cdp.on('Network.responseReceived', (e) => { urls[e.requestId] = new URL(e.response.url).pathname.replace(/^\/v-[0-9a-f]+/, ''); });
  cdp.on('Network.loadingFinished', (e) => { bytes[urls[e.requestId]] = e.encodedDataLength; });
  await page.goto(site.url);
  await page.waitForFunction(() => window.zelloraFirstFrame !== undefined, null, { timeout: 30000 });
  await page.waitForTimeout(1500);
  const total = Object.values(bytes).reduce((a, b) => a + b, 0);
  console.log(JSON.stringify({ total, files: bytes }));
  await context.close();
  await site.close();
}
await browser.close();
JS
(cd "$root/tests/browser" && node .download-bench.mjs "$work/base/build/web/site" "$root/build/web/site") >"$work/download.json"
rm -f "$root/tests/browser/.download-bench.mjs"
python3 - "$work/download.json" "$base" <<'PY'
import json, sys
base, now = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
print(f"  before the languages ({sys.argv[2][:10]}): {base['total'] / 1024:8.1f} KB in {len(base['files'])} files")
print(f"  now:                             {now['total'] / 1024:8.1f} KB in {len(now['files'])} files")
for f in sorted(set(base["files"]) | set(now["files"])):
    a, b = base["files"].get(f, 0), now["files"].get(f, 0)
    if a != b:
        print(f"    {f:34} {a / 1024:8.1f} -> {b / 1024:8.1f} KB")
grown = (now["total"] - base["total"]) / 1024
print(f"  grown by {grown:.1f} KB (budget: under 50 KB: {'met' if grown < 50 else 'MISSED'})")
PY
