#!/usr/bin/env bash
# Headless speed: runs a long scripted game (pieces dragged, lines clearing) and reports
# frames of game time per second of wall time, the CPU time the run took (user + system,
# which moves less than wall time on a busy machine) and the peak memory of the run.
# Usage: tools/bench_headless.sh [zellora] [trays, default 400]
set -euo pipefail
bin=${1:-build/zellora}
trays=${2:-400}
# The data folder lives in memory where the machine has one: the game forces its store to
# disk after every placement, and the figure is the game's work, not the disk's.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then dir=$(mktemp -d -p /dev/shm); else dir=$(mktemp -d); fi
trap 'rm -rf "$dir"' EXIT
script="$dir/long.txt"
# The data folder already holds a best score, so the run starts in the main game.
printf '{"HighScore": 1}\n' > "$dir/prefs.json"
{
  echo "frames 10"
  echo "tap Play"
  for round in $(seq 1 "$trays"); do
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
} > "$script"
frames_line=$(grep -c . "$script")
start=$(date +%s.%N)
# GNU time reports the peak resident memory and the CPU seconds of the run.
out=$(/usr/bin/time -f '%M %U %S' -o "$dir/peak" "$bin" --headless --data-dir "$dir" --seed 3 --script "$script" | tail -n 1)
end=$(date +%s.%N)
frames=$(printf '%s' "$out" | python3 -c 'import json,sys; print(json.load(sys.stdin)["frame"])')
python3 - "$frames" "$start" "$end" "$frames_line" "$trays" $(tail -n 1 "$dir/peak") <<'PY'
import sys
frames, start, end, lines = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
trays, peak_kb, cpu = sys.argv[5], int(sys.argv[6]), float(sys.argv[7]) + float(sys.argv[8])
secs = end - start
print(f"{trays} trays: {frames} frames ({frames/60:.0f} s of game time) from {lines} script lines in {secs:.3f} s wall: "
      f"{frames/secs:,.0f} frames/s, {cpu:.2f} s CPU ({frames/max(cpu, 0.01):,.0f} frames per CPU second), "
      f"peak memory {peak_kb/1024:.1f} MB")
PY
