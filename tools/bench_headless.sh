#!/usr/bin/env bash
# Headless speed: runs a long scripted game (pieces dragged, lines clearing) and reports
# frames of game time per second of wall time. Usage: tools/bench_headless.sh [zellora]
set -euo pipefail
bin=${1:-build/zellora}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
script="$dir/long.txt"
# The data folder already holds a best score, so the run starts in the main game.
printf '{"HighScore": 1}\n' > "$dir/prefs.json"
{
  echo "frames 10"
  echo "tap Play"
  for round in $(seq 1 400); do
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
out=$("$bin" --headless --data-dir "$dir" --seed 3 --script "$script" | tail -n 1)
end=$(date +%s.%N)
frames=$(printf '%s' "$out" | python3 -c 'import json,sys; print(json.load(sys.stdin)["frame"])')
python3 - "$frames" "$start" "$end" "$frames_line" <<'PY'
import sys
frames, start, end, lines = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
secs = end - start
print(f"{frames} frames ({frames/60:.0f} s of game time) from {lines} script lines in {secs:.3f} s wall: {frames/secs:,.0f} frames/s")
PY
