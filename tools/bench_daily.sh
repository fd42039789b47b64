#!/usr/bin/env bash
# The daily challenge's checked saves beside the game's plain saves, in one run, with wrk on
# loopback: a real game of about 300 placements on the day's deals (played on the rules
# model, then to its end) is sent under many names to /daily/save, and plain scores to
# /point/save2, at 8 and 64 clients each; the service checks every daily replay with the
# rules model before its group commit. Also prints what checking one replay costs alone.
#   tools/bench_daily.sh [SECONDS, default 10]
# Needs wrk (apt-get install -y wrk) and Google Benchmark (setup.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-10}"
command -v wrk >/dev/null || { echo "bench_daily: wrk is missing: apt-get install -y wrk" >&2; exit 1; }
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZELLORA_TESTS=OFF -DZELLORA_DESKTOP=OFF >/dev/null
cmake --build build-bench -j"$(( $(nproc) < 8 ? $(nproc) : 8 ))" \
  --target zellora-leaderboard leaderboard_bench_tool bench_rules >/dev/null
tool=build-bench/server/leaderboard_bench_tool
# On the repository's disk (not a tmpfs), so that syncs cost what they cost.
work="$(mktemp -d "$PWD/build-bench/daily.XXXXXX")"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.05; done; return 1; }

head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$work/daily.secret"
port=$(free_port)
build-bench/server/zellora-leaderboard --config zellora.config.json --db "$work/scores.db" \
  --daily-secret-file "$work/daily.secret" --listen "127.0.0.1:$port" --requests-per-minute 0 \
  --max-connections-per-address 0 >"$work/service.out" 2>/dev/null &
pids+=($!)
wait_port "$port"

# A game a week: the last seven days' deals are all still taken; the longest game is sent.
best=0
for back in 0 1 2 3 4 5 6; do
  d=$(date -u -d "-$back days" +%Y-%m-%d)
  seed=$(curl -s "http://127.0.0.1:$port/daily/seed?day=$d" | python3 -c 'import json,sys; print(json.load(sys.stdin)["seed"])')
  build-bench/bench_rules assets/shapes/catalogue.json --make-one "$seed" 300 "$work/try.txt" > /dev/null
  n=$(grep -c '^place ' "$work/try.txt")
  if [ "$n" -gt "$best" ]; then best=$n; day=$d; cp "$work/try.txt" "$work/game.txt"; fi
  [ "$best" -ge 300 ] && break
done
placements=$(grep -c '^place ' "$work/game.txt")
"$tool" daily-bodies zellora.config.json "$day" "$work/game.txt" 400000 > "$work/daily.txt"
"$tool" bodies zellora.config.json save 20000 > "$work/save.txt"
one="$(head -n 1 "$work/daily.txt")&$(sed -n 2p "$work/daily.txt")"
check=$(curl -s -X POST -H 'Content-Type: application/x-www-form-urlencoded' --data-binary "$one" \
  "http://127.0.0.1:$port/daily/save")
echo "$check" | grep -q '"rank"' || { echo "bench_daily: the service did not take the game: $check" >&2; exit 1; }

run_wrk() {  # clients path bodyfile
  local out script=tools/bench_leaderboard/post.lua
  [ "$2" = /daily/save ] && script=tools/bench_leaderboard/daily.lua
  out=$(BODIES="$3" PATH_TO_POST="$2" wrk -t2 -c"$1" -d"${secs}s" --latency -s "$script" \
        "http://127.0.0.1:$port" 2>&1)
  echo "$out" >> "$work/wrk.log"
  awk -f tools/bench_leaderboard/wrk_summary.awk <<< "$out"
}
echo "one daily game ($day): $placements placements, $(wc -c < "$work/game.txt") bytes of replay"
echo
echo "| clients | save2 requests/s | save2 p99 ms | /daily/save requests/s | /daily/save p99 ms | daily / save2 | non-2xx |"
echo "|---:|---:|---:|---:|---:|---:|---:|"
for clients in 8 64; do
  read -r srps sp99 snon _ < <(run_wrk "$clients" /point/save2 "$work/save.txt")
  read -r drps dp99 dnon _ < <(run_wrk "$clients" /daily/save "$work/daily.txt")
  ratio=$(awk -v a="$drps" -v b="$srps" 'BEGIN { printf "%.2f", a / b }')
  echo "| $clients | $srps | $sp99 | $drps | $dp99 | $ratio | $((snon + dnon)) |"
done
echo
echo "Checking the same replay alone on one core (the rules model, no service):"
build-bench/bench_rules assets/shapes/catalogue.json "$work/game.txt" --benchmark_filter=CheckReplays \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median'
