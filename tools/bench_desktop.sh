#!/usr/bin/env bash
# Desktop figures for the window build: start-up to first paint, memory and CPU while idle
# on the returning player's home, CPU on the first launch's home and on the tutorial screen
# (its hand moving), and the CPU of a drag frame, present included, for zellora and the
# bare SDL2 program (tools/bare_sdl) side by side, under Xvfb, in both SDL renderer modes.
# First paint: the bench reads the monotonic clock just before it starts a program, the
# program prints the same clock at its first present; the two programs are launched by
# turns, REPS times each. Drag: the bare program's full redraw (--redraw) is the floor.
# First, the first paint as the player sees it, measured from outside the program: exec to
# the X server's first mapped window and first non-uniform paint (tools/desktop_measure,
# on a private Xvfb each), zellora beside tools/sdl_floor (a bare SDL2 window with ~70
# rectangles and one SDL2_ttf label), OUTSIDE_ROUNDS rounds of OUTSIDE_N launches each, the
# two programs by turns, in both renderer modes.
# Usage: tools/bench_desktop.sh [build-dir]   (needs Xvfb, libX11 headers, /usr/bin/time,
# python3; build the zellora, bare_sdl and sdl_floor targets)
# Environment: REPS (first-paint launches per program and mode, default 21), IDLE_S
# (default 10), OUTSIDE_ROUNDS (default 3), OUTSIDE_N (default 7), ONLY=outside (the
# outside measure alone).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
zellora=$build/zellora
bare=$build/bare_sdl
floor=$build/sdl_floor
measure=$root/tools/desktop_measure/desktop-measure.sh
reps=${REPS:-21}
idle_s=${IDLE_S:-10}
rounds=${OUTSIDE_ROUNDS:-3}
launches=${OUTSIDE_N:-7}
only=${ONLY:-}
for b in "$zellora" "$bare" "$floor"; do
  [[ -x $b ]] || { echo "missing $b (build the zellora, bare_sdl and sdl_floor targets)" >&2; exit 1; }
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

# The outside measure: each call of desktop-measure starts its own Xvfb and throw-away home,
# launches the program once untimed (so the game's second launch is what is timed: its
# data folder holds a returning player's best score and what the first launch kept), then
# OUTSIDE_N times; floor first in odd rounds, the game first in even ones.
outside_runs() {
  local mode round prog order data out
  for mode in software gl; do
    for round in $(seq 1 "$rounds"); do
      order="floor zellora"
      ((round % 2 == 0)) && order="zellora floor"
      echo "measuring the first paint from outside ($mode, round $round of $rounds: $order)..." >&2
      for prog in $order; do
        out=$work/outside.$mode.$round.$prog
        if [[ $prog == zellora ]]; then
          data=$(fresh_data)
          # shellcheck disable=SC2046
          env $(mode_env "$mode") "$measure" -n "$launches" --idle 1 --settle 0 --label zellora -- \
            "$zellora" --data-dir "$data" --seed 7 >"$out" 2>"$out.err"
        else
          # shellcheck disable=SC2046
          env $(mode_env "$mode") FLOOR_FONT="$root/assets/fonts/DejaVuSans.ttf" "$measure" -n "$launches" \
            --idle 1 --settle 0 --label sdl_floor -- "$floor" >"$out" 2>"$out.err"
        fi
      done
    done
  done
}

outside_report() {
  python3 - "$work" "$rounds" "$launches" <<'PY'
import os, statistics, sys
work, rounds, launches = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def kv(path):
    out = {}
    with open(path) as f:
        for line in f:
            if "=" in line:
                k, v = line.rstrip("\n").split("=", 1)
                out[k] = v
    return out
def num(v):
    try:
        return float(v)
    except (TypeError, ValueError):
        return float("nan")
print(f"First paint seen from outside (exec to the first mapped window / first non-uniform paint, "
      f"median of {launches} launches per round, ms)")
print(f"{'mode':9} {'round':5} {'sdl_floor map':>13} {'paint':>7} {'zellora map':>11} {'paint':>7} {'ratio':>6}")
for mode in ("software", "gl"):
    ratios = []
    for r in range(1, rounds + 1):
        f = kv(os.path.join(work, f"outside.{mode}.{r}.floor"))
        z = kv(os.path.join(work, f"outside.{mode}.{r}.zellora"))
        fm, fp = num(f.get("first_map_ms_median")), num(f.get("first_paint_ms_median"))
        zm, zp = num(z.get("first_map_ms_median")), num(z.get("first_paint_ms_median"))
        ratio = zp / fp if fp > 0 else float("nan")
        ratios.append(ratio)
        print(f"{mode:9} {r:5} {fm:13.1f} {fp:7.1f} {zm:11.1f} {zp:7.1f} {ratio:6.2f}")
    budget = 1.3 if mode == "software" else 1.15
    med = statistics.median(ratios)
    verdict = "met" if med <= budget else "NOT met"
    print(f"{mode}: first paint {med:.2f}x sdl_floor (median of the rounds; rounds "
          f"{' '.join(f'{x:.2f}' for x in ratios)}; budget {budget}x: {verdict})")
print()
PY
}

# Launches by turns for the time to first paint: the monotonic clock before the start and
# the program's own stamp at its first present; each program is stopped as soon as it has
# painted and waited for before the next launch.
paint_runs() {
  local mode=$1
  # shellcheck disable=SC2046
  env $(mode_env "$mode") ZELLORA_DESKTOP_STATS=1 python3 - "$work" "$mode" "$reps" "$zellora" "$bare" <<'PY'
import os, signal, subprocess, sys, tempfile, time
work, mode, reps, zellora, bare = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
def once(prog):
    if prog == "zellora":
        data = tempfile.mkdtemp(dir=work, prefix="paint.")
        with open(os.path.join(data, "prefs.json"), "w") as f:
            f.write('{"HighScore": 1}\n')
        cmd = [zellora, "--data-dir", data, "--seed", "7"]
    else:
        cmd = [bare]
    t0 = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    p = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    stamp = None
    deadline = time.monotonic() + 20
    for line in p.stderr:
        if "first_present_ns=" in line:
            stamp = int(line.split("first_present_ns=")[1].split()[0])
            break
        if time.monotonic() > deadline:
            break
    p.send_signal(signal.SIGTERM)
    try:
        p.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
    return (stamp - t0) / 1e6 if stamp else -1
out = {"bare": [], "zellora": []}
for i in range(reps):
    order = ("bare", "zellora") if i % 2 == 0 else ("zellora", "bare")
    for prog in order:
        out[prog].append(once(prog))
for prog, values in out.items():
    with open(os.path.join(work, f"{prog}.{mode}.paint"), "w") as f:
        f.write("\n".join(f"{v:.2f}" for v in values) + "\n")
PY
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
  grep -o 'frames=[0-9]* drawn=[0-9]* work_mean_ms=[0-9.]* work_max_ms=[0-9.]* present_mean_ms=[0-9.]* cpu_ms=[0-9.]*' "$work/drag.$mode.$kind.err" |
    sed 's/[a-z_]*=//g' >"$work/drag.$mode.$kind"
}

# The bare program's full redraw, three runs: per frame, wall time and CPU of all threads.
bare_redraw() {
  local mode=$1
  : >"$work/redraw.$mode"
  for _ in 1 2 3; do
    # shellcheck disable=SC2046
    env $(mode_env "$mode") "$bare" --redraw 300 2>&1 >/dev/null |
      grep -o 'redraw_wall_ms=[0-9.]* redraw_cpu_ms=[0-9.]*' | sed 's/[a-z_]*=//g' >>"$work/redraw.$mode"
  done
}

outside_runs
if [[ $only == outside ]]; then
  outside_report
  exit 0
fi

printf 'frames 10\ntap Play\n' >"$work/tutorial.txt"
for mode in gl software; do
  echo "measuring first paint ($mode, $reps launches each, by turns)..." >&2
  paint_runs "$mode"
  for prog in bare zellora; do
    echo "measuring $prog idle ($mode)..." >&2
    idle_run "$prog" "$mode"
  done
  for prog in first tutorial; do
    echo "measuring zellora's $prog screen ($mode)..." >&2
    idle_run "$prog" "$mode"
  done
  echo "measuring the drag and the bare program's full redraw ($mode)..." >&2
  drag_run "$mode" base
  drag_run "$mode" drag
  bare_redraw "$mode"
done

outside_report
python3 - "$work" "$tck" "$idle_s" "$drag_frames" <<'PY'
import os, statistics, sys
work, tck, idle_s, drag_frames = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
def read(name):
    with open(os.path.join(work, name)) as f:
        return f.read().split()
def quartiles(v):
    q = statistics.quantiles(v, n=4) if len(v) >= 2 else [v[0]] * 3
    return q[0], q[2]
def cpu(name):
    return 100.0 * int(read(name)[2]) / tck / idle_s
verdict = lambda ok: "met" if ok else "NOT met"
print(f"{'mode':9} {'program':8} {'renderer':9} {'first paint ms: median (IQR; min-max; n)':44} {'RSS MB':>7} {'peak MB':>8} {'idle CPU %':>10}")
res = {}
for mode in ("gl", "software"):
    for prog in ("bare", "zellora"):
        paints = [float(x) for x in read(f"{prog}.{mode}.paint") if float(x) >= 0]
        rss, peak, ticks, _ = (read(f"{prog}.{mode}.idle") + ["-1"] * 4)[:4]
        rend = read(f"bare.{mode}.renderer")
        rend = rend[0].split("=")[1] if rend else "?"
        med = statistics.median(paints) if paints else float("nan")
        q1, q3 = quartiles(paints) if paints else (float("nan"),) * 2
        c = 100.0 * int(ticks) / tck / idle_s
        res[(mode, prog)] = (med, int(rss) / 1024, c)
        span = f"{med:.1f} ({q1:.1f}-{q3:.1f}; {min(paints):.1f}-{max(paints):.1f}; n={len(paints)})" if paints else "?"
        print(f"{mode:9} {prog:8} {rend:9} {span:44} {int(rss)/1024:7.1f} {int(peak)/1024:8.1f} {c:10.2f}")
print()
for mode in ("gl", "software"):
    b, z = res[(mode, "bare")], res[(mode, "zellora")]
    limit = 1.2 if mode == "gl" else 1.3
    print(f"{mode}: first paint {z[0]:.1f} / {b[0]:.1f} ms = {z[0]/b[0]:.2f}x bare (budget {limit}x: {verdict(z[0] <= limit * b[0])}); "
          f"RSS {z[1]:.1f} - {b[1]:.1f} = +{z[1]-b[1]:.1f} MB (budget +25: {verdict(z[1] <= b[1] + 25)})")
    for screen, name in (("zellora", "returning player's home"), ("first", "first launch's home")):
        c = cpu(f"{screen}.{mode}.idle")
        print(f"{mode}: {name} idle CPU {c:.2f} % of a core (budget <1: {verdict(c < 1)}); bare program {b[2]:.2f} %")
    tut = cpu(f"tutorial.{mode}.idle")
    budget = 3.0 if mode == "software" else 35.0 / 3
    print(f"{mode}: tutorial screen, hand moving: {tut:.2f} % of a core (budget <{budget:.1f}: {verdict(tut < budget)}); bare program {b[2]:.2f} %")
    fb, db = read(f"drag.{mode}.base"), read(f"drag.{mode}.drag")
    nb, nd = int(fb[0]), int(db[0])
    # Per frame stepped: the work plus the present of every frame drawn (wall), and the
    # process's CPU over the frames (all threads: Mesa's included), present included.
    wb = float(fb[2]) * nb + float(fb[4]) * int(fb[1])
    wd = float(db[2]) * nd + float(db[4]) * int(db[1])
    frames = max(1, nd - nb)
    wall = (wd - wb) / frames
    cpu_frame = (float(db[5]) - float(fb[5])) / frames
    redraw = [list(map(float, read(f"redraw.{mode}")[i:i + 2])) for i in range(0, len(read(f"redraw.{mode}")), 2)]
    bwall = statistics.median(r[0] for r in redraw)
    bcpu = statistics.median(r[1] for r in redraw)
    print(f"{mode}: drag frame, present included: CPU {cpu_frame:.3f} ms vs bare full redraw {bcpu:.3f} ms = {cpu_frame/bcpu:.2f}x "
          f"(budget <2x: {verdict(cpu_frame < 2 * bcpu)}); wall {wall:.3f} ms vs bare {bwall:.3f} ms; over {frames} frames, "
          f"run max {float(db[3]):.2f} ms")
PY
