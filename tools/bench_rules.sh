#!/usr/bin/env bash
# The rules model's speed (docs/benchmarks.md, "The rules model"): long games are played on
# the model by a player that looks a tray ahead, played again through the real game
# (headless, so the game writes its own replays), and those replays are checked by the
# model beside a floor of a plain loop over 64 cells and 3 pieces per placement, in one run.
# Usage: tools/bench_rules.sh [build dir, default build] [games, default 12]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
games=${2:-12}
[ -x "$build/bench_rules" ] || { echo "bench_rules: build the bench_rules target (needs libbenchmark-dev)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/model"
"$build/bench_rules" assets/shapes/catalogue.json --make "$games" 1 "$work/model" > "$work/made.txt"
# Each game through the real game: a fresh folder that opens the main game, the replay's
# lines as the script; the game writes the replay of what it played when it ends.
n=0
for f in "$work"/model/*.txt; do
  n=$((n + 1))
  d="$work/play-$n"
  mkdir -p "$d"
  printf '{"HighScore": 1}\n' > "$d/prefs.json"
  { grep -v '^#' "$f"; echo "wait 3"; echo "tap CloseAd"; echo "tap GameManager.Replay"; echo "tap ShowPause"; echo "tap Repaly"; echo "frames 5"; } |
    "$build/zellora" --headless --data-dir "$d" --script - > /dev/null 2>&1 || true
done
replays=$(ls "$work"/play-*/replays/*.txt)
echo "replays written by the game: $(echo "$replays" | wc -l), placements:" \
  "$(for r in $replays; do grep -c '^place ' "$r"; done | sort -n | tr '\n' ' ')"
# Each replay the checker takes must give what the game itself played.
for r in $replays; do
  want=$(sed -n 's/^# score \([0-9]*\),.*/\1/p' "$r")
  got=$("$build/zellora" --verify "$r" | python3 -c 'import json,sys; print(json.load(sys.stdin)["score"])')
  [ "$want" = "$got" ] || { echo "bench_rules: $r: the game says $want, the checker $got" >&2; exit 1; }
done
"$build/bench_rules" assets/shapes/catalogue.json $replays --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
longest=$(for r in $replays; do echo "$(grep -c '^place ' "$r") $r"; done | sort -n | tail -n 1 | cut -d' ' -f2)
echo "the longest replay alone ($(grep -c '^place ' "$longest") placements):"
"$build/bench_rules" assets/shapes/catalogue.json "$longest" --benchmark_filter=CheckReplays \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
