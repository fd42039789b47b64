#!/usr/bin/env bash
# Desktop figures for the window build: start-up to first paint, memory and CPU while idle
# on the returning player's home, CPU on the first launch's home and on the tutorial screen
# (its hand moving), and the game's work per frame during a drag, present included, for zellora and the
# bare SDL2 program (tools/bare_sdl) side by side, under Xvfb, in both SDL renderer modes.
# Usage: tools/bench_desktop.sh [build-dir]   (needs Xvfb, /usr/bin/time, python3)
# Environment: REPS (first-paint runs per program and mode, default 5), IDLE_S (default 10).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
zellora=$build/zellora
bare=$build/bare_sdl
reps=${REPS:-5}
idle_s=${IDLE_S:-10}
for b in "$zellora" "$bare"; do
  [[ -x $b ]] || { echo "missing $b (build the zellora and bare_sdl targets)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d)
xpid=""
cleanup() {
  [[ -n $xpid ]] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  if [[ -n ${KEEP:-} ]]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Our own X server on the first free display number from 90.
disp=90
while [[ -e /tmp/.X$disp-lock || -e /tmp/.X11-unix/X$disp ]]; do disp=$((disp + 1)); done
Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 1 100); do [[ -e /tmp/.X11-unix/X$disp ]] && break; sleep 0.05; done
[[ -e /tmp/.X11-unix/X$disp ]] || { echo "Xvfb did not start on :$disp" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$disp" SDL_AUDIODRIVER=dummy
tck=$(getconf CLK_TCK)

mode_env() {  # the renderer mode's variables
  case $1 in
    gl) echo "" ;;
    software) echo "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0" ;;
  esac
}

# A data folder for a returning player: the home screen opens without the tutorial.
fresh_data() {
  local d
  d=$(mktemp -d "$work/data.XXXX")
  printf '{"HighScore": 1}\n' >"$d/prefs.json"
  echo "$d"
}

prog_cmd() {  # prog mode -> the command line
  local prog=$1
  if [[ $prog == zellora ]]; then
    echo "$zellora --data-dir $(fresh_data) --seed 7"
  elif [[ $prog == first ]]; then  # a first launch: home over the tutorial board
    echo "$zellora --data-dir $(mktemp -d "$work/data.XXXX") --seed 7"
  elif [[ $prog == tutorial ]]; then  # the tutorial screen, its hand moving
    echo "$zellora --data-dir $(mktemp -d "$work/data.XXXX") --seed 7 --script $work/tutorial.txt"
  else
    echo "$bare"
  fi
}

child_of() {  # the program /usr/bin/time started: tpid program-path
  local tpid=$1 want c
  want=$(readlink -f "$2")
  for _ in $(seq 1 300); do
    for c in $(cat "/proc/$tpid/task/$tpid/children" 2>/dev/null); do
      [[ $(readlink -f "/proc/$c/exe" 2>/dev/null) == "$want" ]] && { echo "$c"; return; }
    done
    sleep 0.01
  done
  echo "cannot find the process of $2" >&2
  exit 1
}

cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }  # utime + stime
stop() {  # SIGTERM becomes SDL_QUIT, so the program prints its figures on the way out
  local pid=$1 tpid=$2
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$tpid" 2>/dev/null || true
}
first_paint() { grep -o 'first_paint_ms=[0-9.-]*' "$1" | head -n 1 | cut -d= -f2; }

# One long run: idle on the home screen; RSS after idle_s, CPU over the next idle_s.
idle_run() {
  local prog=$1 mode=$2 err=$work/$1.$2.idle.err
  local vars cmd
  vars=$(mode_env "$mode")
  cmd=$(prog_cmd "$prog")
  # shellcheck disable=SC2086
  env $vars ZELLORA_DESKTOP_STATS=1 /usr/bin/time -f '%M' -o "$work/$prog.$mode.time" $cmd 2>"$err" &
  local tpid=$! pid
  pid=$(child_of "$tpid" "${cmd%% *}")
  sleep "$idle_s"
  local rss c0 c1
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  c0=$(cpu_ticks "$pid")
  sleep "$idle_s"
  c1=$(cpu_ticks "$pid")
  stop "$pid" "$tpid"
  local peak
  peak=$(tail -n 1 "$work/$prog.$mode.time")
  echo "$rss $peak $((c1 - c0)) $(first_paint "$err")" >"$work/$prog.$mode.idle"
  grep -o 'renderer=[a-z0-9_]*' "$err" >"$work/$prog.$mode.renderer" || true
}

# Short runs for the time to first paint.
paint_runs() {
  local prog=$1 mode=$2 out=$work/$1.$2.paint
  : >"$out"
  for i in $(seq 1 "$reps"); do
    local err=$work/$prog.$mode.paint$i.err
    local vars cmd
    vars=$(mode_env "$mode")
    cmd=$(prog_cmd "$prog")
    # shellcheck disable=SC2086
    env $vars ZELLORA_DESKTOP_STATS=1 /usr/bin/time -f '%M' -o /dev/null $cmd 2>"$err" &
    local tpid=$! pid
    pid=$(child_of "$tpid" "${cmd%% *}")
    sleep 1.5
    stop "$pid" "$tpid"
    first_paint "$err" >>"$out"
  done
}

# The drag: the same scripted start with and without a drag of tray piece 1 (press, many
# moves over the board, release); the difference in total work over the difference in
# frames is the work per drag frame.
slot=$(printf 'frames 10\ntap Play\nframes 30\ndump\n' |
  "$zellora" --headless --data-dir "$(fresh_data)" --seed 7 --script - |
  python3 -c 'import json,sys; s=json.loads(sys.stdin.read().splitlines()[-1])["geometry"]["slots"][0]; print(int(s[0]), int(s[1]))')
read -r sx sy <<<"$slot"
printf 'frames 10\ntap Play\nframes 30\n' >"$work/base.txt"
{
  cat "$work/base.txt"
  echo "press $sx $sy"
  python3 - "$sx" "$sy" <<'PY'
import sys
sx, sy = int(sys.argv[1]), int(sys.argv[2])
# Lift towards the board, then sweep back and forth over its rows.
for i in range(1, 21):
    print(f"move {sx + (300 - sx) * i // 20} {sy + (1100 - sy) * i // 20}")
for i in range(200):
    row = i // 25
    t = i % 25
    x = 200 + (700 * t // 24 if row % 2 == 0 else 700 - 700 * t // 24)
    print(f"move {x} {1100 - row * 80}")
PY
  echo "release 540 800"
} >"$work/drag.txt"
drag_frames=$(grep -c -E '^(press|move|release)' "$work/drag.txt")

drag_run() {
  local mode=$1 kind=$2
  # shellcheck disable=SC2046
  env $(mode_env "$mode") ZELLORA_DESKTOP_STATS=1 "$zellora" --data-dir "$(fresh_data)" --seed 7 \
    --script "$work/$kind.txt" --frames 1 2>"$work/drag.$mode.$kind.err" >/dev/null
  grep -o 'frames=[0-9]* drawn=[0-9]* work_mean_ms=[0-9.]* work_max_ms=[0-9.]* present_mean_ms=[0-9.]*' "$work/drag.$mode.$kind.err" |
    sed 's/[a-z_]*=//g' >"$work/drag.$mode.$kind"
}

printf 'frames 10\ntap Play\n' >"$work/tutorial.txt"
for mode in gl software; do
  for prog in bare zellora; do
    echo "measuring $prog ($mode)..." >&2
    paint_runs "$prog" "$mode"
    idle_run "$prog" "$mode"
  done
  for prog in first tutorial; do
    echo "measuring zellora's $prog screen ($mode)..." >&2
    idle_run "$prog" "$mode"
  done
  drag_run "$mode" base
  drag_run "$mode" drag
done

python3 - "$work" "$tck" "$idle_s" "$drag_frames" <<'PY'
import os, statistics, sys
work, tck, idle_s, drag_frames = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
def read(name):
    with open(os.path.join(work, name)) as f:
        return f.read().split()
print(f"{'mode':9} {'program':8} {'renderer':9} {'first paint ms (median, min-max)':34} {'RSS MB':>7} {'peak MB':>8} {'idle CPU %':>10}")
res = {}
for mode in ("gl", "software"):
    for prog in ("bare", "zellora"):
        paints = [float(x) for x in read(f"{prog}.{mode}.paint") if float(x) >= 0]
        rss, peak, ticks, _ = (read(f"{prog}.{mode}.idle") + ["-1"] * 4)[:4]
        rend = read(f"bare.{mode}.renderer")
        rend = rend[0].split("=")[1] if rend else "?"
        med = statistics.median(paints) if paints else float("nan")
        cpu = 100.0 * int(ticks) / tck / idle_s
        res[(mode, prog)] = (med, int(rss) / 1024, cpu)
        span = f"{med:.0f} ({min(paints):.0f}-{max(paints):.0f}, n={len(paints)})" if paints else "?"
        print(f"{mode:9} {prog:8} {rend:9} {span:34} {int(rss)/1024:7.1f} {int(peak)/1024:8.1f} {cpu:10.2f}")
print()
for mode in ("gl", "software"):
    b, z = res[(mode, "bare")], res[(mode, "zellora")]
    fb, db = read(f"drag.{mode}.base"), read(f"drag.{mode}.drag")
    nb, nd = int(fb[0]), int(db[0])
    # Work per frame stepped plus the present of every frame drawn.
    wb = float(fb[2]) * nb + float(fb[4]) * int(fb[1])
    wd = float(db[2]) * nd + float(db[4]) * int(db[1])
    per = (wd - wb) / max(1, nd - nb)
    print(f"{mode}: first paint {z[0]:.0f} / {b[0]:.0f} ms = {z[0]/b[0]:.2f}x bare (budget 1.5x: {'met' if z[0] <= 1.5*b[0] else 'NOT met'}); "
          f"RSS {z[1]:.1f} - {b[1]:.1f} = +{z[1]-b[1]:.1f} MB (budget +25: {'met' if z[1] <= b[1] + 25 else 'NOT met'}); "
          f"idle {z[2]:.2f} % (budget <1: {'met' if z[2] < 1 else 'NOT met'}); "
          f"drag {per:.3f} ms/frame over {nd-nb} frames, run max {float(db[3]):.2f} ms (budget <2: {'met' if per < 2 else 'NOT met'})")
    for screen, budget in (("first", 1.0), ("tutorial", 3.0 if mode == "software" else None)):
        ticks = int(read(f"{screen}.{mode}.idle")[2])
        cpu = 100.0 * ticks / tck / idle_s
        verdict = f"budget <{budget:g}: {'met' if cpu < budget else 'NOT met'}" if budget else "no fixed budget"
        print(f"{mode}: {screen} screen idle CPU {cpu:.2f} % of a core ({verdict}); bare program {b[2]:.2f} %")
PY
