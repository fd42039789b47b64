#!/usr/bin/env bash
# Headless speed: runs a long scripted game (pieces dragged, lines clearing) and reports
# frames of game time per second of wall time, the CPU time the run took (user + system,
# which moves less than wall time on a busy machine) and the peak memory of the run.
# Usage: tools/bench_headless.sh [zellora] [trays, default 400]
#        tools/bench_headless.sh --against COMMIT [trays, default 400] [rounds, default 7]
# With --against, the commit is checked out in a temporary worktree and built there (-j4,
# the same build type, no tests), this tree is built in build/, and both are run in turn,
# rounds times each, on the same machine and script: each run's line, then the medians
# and their ratio beside the floor (at least 2x the commit's frames/s).
set -euo pipefail

# The data folder lives in memory where the machine has one: the game forces its store to
# disk after every placement, and the figure is the game's work, not the disk's.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then work=$(mktemp -d -p /dev/shm); else work=$(mktemp -d); fi
baseline_tree=""
cleanup() {
  rm -rf "$work"
  if [ -n "$baseline_tree" ]; then git worktree remove --force "$baseline_tree" >/dev/null 2>&1 || rm -rf "$baseline_tree"; fi
}
trap cleanup EXIT

write_script() {  # trays
  # The data folder already holds a best score, so the run starts in the main game.
  {
    echo "frames 10"
    echo "tap Play"
    for round in $(seq 1 "$1"); do
      # Two straight fours fill row 0 (a clear every tray); a single square goes elsewhere.
      echo "shape 1 1111 $((round % 8))"
      echo "shape 2 1111 $(((round + 3) % 8))"
      echo "shape 3 1 $(((round + 5) % 8))"
      echo "place 1 0 0"
      echo "place 2 0 4"
      echo "place 3 5 5"
      echo "wait 0.5"
    done
    echo "dump"
  } > "$work/long.txt"
}

# One run of `bin` on the script: prints "frames wall-seconds cpu-seconds peak-kB".
run_once() {
  local bin=$1 data
  data=$(mktemp -d -p "$work")
  printf '{"HighScore": 1}\n' > "$data/prefs.json"
  local start end out
  start=$(date +%s.%N)
  # GNU time reports the peak resident memory and the CPU seconds of the run.
  out=$(/usr/bin/time -f '%M %U %S' -o "$data/peak" "$bin" --headless --data-dir "$data" --seed 3 --script "$work/long.txt" | tail -n 1)
  end=$(date +%s.%N)
  local frames
  frames=$(printf '%s' "$out" | python3 -c 'import json,sys; print(json.load(sys.stdin)["frame"])')
  read -r peak user sys < <(tail -n 1 "$data/peak")
  rm -rf "$data"
  python3 -c 'import sys; f, s, e, u, y, p = sys.argv[1:]; print(f, float(e) - float(s), float(u) + float(y), p)' \
    "$frames" "$start" "$end" "$user" "$sys" "$peak"
}

describe() {  # trays frames wall cpu peak
  python3 - "$@" "$(grep -c . "$work/long.txt")" <<'PY'
import sys
trays, frames, secs, cpu, peak_kb, lines = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5]), sys.argv[6]
print(f"{trays} trays: {frames} frames ({frames/60:.0f} s of game time) from {lines} script lines in {secs:.3f} s wall: "
      f"{frames/secs:,.0f} frames/s, {cpu:.2f} s CPU ({frames/max(cpu, 0.01):,.0f} frames per CPU second), "
      f"peak memory {peak_kb/1024:.1f} MB")
PY
}

if [ "${1:-}" != "--against" ]; then
  bin=${1:-build/zellora}
  trays=${2:-400}
  write_script "$trays"
  describe "$trays" $(run_once "$bin")
  exit 0
fi

commit=${2:?usage: tools/bench_headless.sh --against COMMIT [trays] [rounds]}
trays=${3:-400}
rounds=${4:-7}
cd "$(dirname "$0")/.."
short=$(git rev-parse --short "$commit^{commit}")
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "building $short in a temporary worktree and this tree in build/ (-j4) ..."
baseline_tree=$(mktemp -d)
rmdir "$baseline_tree"
git worktree add --detach "$baseline_tree" "$commit" >/dev/null 2>&1
cmake -S "$baseline_tree" -B "$baseline_tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELLORA_TESTS=OFF >/dev/null
cmake --build "$baseline_tree/build" -j4 --target zellora >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j4 --target zellora >/dev/null
write_script "$trays"
results="$work/results"
: > "$results"
# Interleaved, so a change in the machine's load falls on both builds alike.
for round in $(seq 1 "$rounds"); do
  for side in baseline this; do
    if [ "$side" = baseline ]; then bin="$baseline_tree/build/zellora"; else bin=build/zellora; fi
    figures=$(run_once "$bin")
    echo "$side $figures" >> "$results"
    printf '%-9s %s\n' "$side" "$(describe "$trays" $figures)"
  done
done
python3 - "$results" "$short" "$(git rev-parse --short HEAD)" <<'PY'
import statistics, sys
runs = {"baseline": [], "this": []}
for line in open(sys.argv[1]):
    side, frames, wall, cpu, peak = line.split()
    runs[side].append((int(frames), float(wall), float(cpu), int(peak)))
def medians(side):
    r = runs[side]
    return (statistics.median(f / w for f, w, c, p in r), statistics.median(f / max(c, 0.01) for f, w, c, p in r),
            max(p for f, w, c, p in r) / 1024)
b, t = medians("baseline"), medians("this")
print(f"median of {len(runs['this'])}: {sys.argv[2]} {b[0]:,.0f} frames/s ({b[1]:,.0f} per CPU second, peak {b[2]:.1f} MB); "
      f"{sys.argv[3]} {t[0]:,.0f} frames/s ({t[1]:,.0f} per CPU second, peak {t[2]:.1f} MB)")
print(f"ratio: {t[0] / b[0]:.2f}x frames/s, {t[1] / b[1]:.2f}x per CPU second (floor: 2.00x)")
PY
