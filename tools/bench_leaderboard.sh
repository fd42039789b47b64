#!/usr/bin/env bash
# Leaderboard service benchmarks with wrk on loopback, each beside its floor measured in the
# same run, at CLIENTS connections ("1 8 64 256"): board requests for the game's four windows
# against the service's own HTTP layer answering a constant body (same wrk settings), and
# score saves against one-row-per-transaction durable SQLite commits on the same disk; then a
# new client's board while IDLE (1000) kept-alive connections are held open. The database holds
# SCORES scores of NAMES names over DAYS days. Results go to standard output as a Markdown
# table (copy them into docs/benchmarks-leaderboard.md with the machine; the runs they
# replace there move to docs/bench-logs/leaderboard.md).
#   tools/bench_leaderboard.sh [SECONDS [SAVE_ROUNDS]]   default 5 s per run, 1 save round
# A shared disk's sync speed drifts from minute to minute: with SAVE_ROUNDS > 1 the saves are
# measured that many times, each round between two floor measurements of its own, and the
# median and range of the ratios are printed, over all rounds and over the steady ones (the
# two floors of the round within a factor of 1.5 of each other).
# Needs wrk (Debian's package; not part of ./setup.sh: apt-get install -y wrk).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-5}"
rounds="${2:-1}"
SCORES=100000 NAMES=5000 DAYS=1000
read -r -a clients <<<"${CLIENTS:-1 8 64 256}"
idle="${IDLE:-1000}"
command -v wrk >/dev/null || { echo "bench: wrk is missing: apt-get install -y wrk" >&2; exit 1; }

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZELLORA_TESTS=OFF -DZELLORA_DESKTOP=OFF >/dev/null
cmake --build build-bench -j4 --target zellora-leaderboard leaderboard_bench_tool >/dev/null
tool=build-bench/server/leaderboard_bench_tool
# On the repository's disk (not a tmpfs), so that syncs cost what they cost.
work="$(mktemp -d "$PWD/build-bench/run.XXXXXX")"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.05; done; return 1; }

echo "seeding $SCORES scores, $NAMES names, $DAYS days..." >&2
"$tool" seed "$work/scores.db" "$SCORES" "$NAMES" "$DAYS"
"$tool" bodies zellora.config.json get 4 > "$work/get.txt"
"$tool" bodies zellora.config.json save 20000 > "$work/save.txt"

port=$(free_port)
# wrk and the probes all come from 127.0.0.1: the limits per address are off for them.
build-bench/server/zellora-leaderboard --config zellora.config.json --db "$work/scores.db" \
  --listen "127.0.0.1:$port" --max-connections-per-address 0 --requests-per-minute 0 \
  >"$work/service.out" 2>/dev/null &
pids+=($!); service=$!
wait_port "$port"

# What a board costs when its window is first asked for (read from the database), then
# right after a save (brought up to date in memory), then again.
post() { curl -s -o "${3:-/dev/null}" -w '%{time_total}' -X POST -H 'Content-Type: application/x-www-form-urlencoded' \
  --data-binary @<(tr -d '\n' < "$1") "http://127.0.0.1:$port$2"; }
head -n 4 "$work/get.txt" | tail -n 1 > "$work/alltime.txt"
head -n 1 "$work/save.txt" > "$work/one-save.txt"
cold=$(post "$work/alltime.txt" /point/get2 "$work/board.json")
post "$work/one-save.txt" /point/save2 >/dev/null
saved=$(post "$work/alltime.txt" /point/get2)
warm=$(post "$work/alltime.txt" /point/get2)
# The floor answers with the all-time board's own bytes.
grep -q '"point_top"' "$work/board.json" || { echo "bench: no board from the service" >&2; exit 1; }
floor_port=$(free_port)
"$tool" constant-server "$floor_port" "$work/board.json" &
pids+=($!)
wait_port "$floor_port"

# "RPS P99MS NON2XX REQUESTS" of one wrk run.
run_wrk() {  # port bodyfile path clients
  local out threads=$(( $4 < 4 ? $4 : 4 ))
  out=$(BODIES="$2" PATH_TO_POST="$3" wrk -t"$threads" -c"$4" -d"${secs}s" --latency -s tools/bench_leaderboard/post.lua \
        "http://127.0.0.1:$1" 2>&1)
  echo "$out" >> "$work/wrk.log"
  awk -f tools/bench_leaderboard/wrk_summary.awk <<< "$out"
}

echo "| run | clients | requests/s | p99 ms | non-2xx | ratio | floor |"
echo "|---|---:|---:|---:|---:|---:|---|"
# The machine's load drifts: each run is measured right after a floor run of its own. The
# board requests go through the game's four windows in turn.
for c in "${clients[@]}"; do
  read -r frps fp99 fnon _ < <(run_wrk "$floor_port" "$work/alltime.txt" /point/get2 "$c")
  echo "| floor: same HTTP layer, constant all-time board | $c | $frps | $fp99 | $fnon | | |"
  read -r rps p99 non _ < <(run_wrk "$port" "$work/get.txt" /point/get2 "$c")
  ratio=$(awk -v a="$rps" -v b="$frps" 'BEGIN { printf "%.2f", a / b }')
  verdict=$(awk -v r="$ratio" 'BEGIN { print (r >= 0.8 ? "meets x0.8" : "below x0.8") }')
  echo "| get2, four windows | $c | $rps | $p99 | $non | x$ratio | $verdict |"
done

# The disk's sync speed drifts on a shared machine: each round's floor is taken just before
# and just after its saves and averaged.
before=$("$tool" count "$work/scores.db")
acked=0; ratios=(); steady=()
for c in "${clients[@]}"; do
for round in $(seq "$rounds"); do
  cfloor1=$("$tool" commit-floor "$work/floor.db" 3)
  read -r srps sp99 snon sreq < <(run_wrk "$port" "$work/save.txt" /point/save2 "$c")
  cfloor2=$("$tool" commit-floor "$work/floor.db" 3)
  acked=$((acked + sreq - snon))
  cfloor=$(( (cfloor1 + cfloor2) / 2 ))
  ratio=$(awk -v a="$srps" -v b="$cfloor" 'BEGIN { printf "%.2f", a / b }')
  [ "$c" -ge 8 ] && ratios+=("$ratio")
  label=""; [ "$rounds" -gt 1 ] && label=" round $round"
  if awk -v a="$cfloor1" -v b="$cfloor2" 'BEGIN { exit !(a <= 1.5 * b && b <= 1.5 * a) }'; then
    [ "$c" -ge 8 ] && steady+=("$ratio")
  else
    label="$label (disk changed speed)"
  fi
  verdict=""
  if [ "$c" -ge 8 ]; then verdict=$(awk -v r="$ratio" 'BEGIN { print (r >= 2 ? "meets x2" : "below x2") }'); fi
  if [ "$c" -ge 256 ]; then
    verdict="$verdict; $(awk -v p="$sp99" 'BEGIN { print (p < 50 ? "p99 under 50 ms" : "p99 over 50 ms") }')"
  fi
  echo "| floor$label: one-row durable SQLite commits (before $cfloor1, after $cfloor2) | 1 | $cfloor | | | | |"
  echo "| save2$label | $c | $srps | $sp99 | $snon | x$ratio | $verdict |"
done
done

# A new client's board while many kept-alive connections sit idle.
if [ "$idle" -gt 0 ]; then
  read -r held p50 p99 pmax < <(python3 tools/bench_leaderboard/idle_probe.py "$port" "$work/alltime.txt" "$idle" 200)
  verdict=$(awk -v m="$p99" 'BEGIN { print (m < 20 ? "under 20 ms" : "over 20 ms") }')
  echo
  echo "new client's get2 with $held of $idle idle kept-alive connections open: p50 $p50 ms, p99 $p99 ms ($verdict), max $pmax ms (200 probes, connect to reply)"
fi

# Every acknowledged save must be in the file after the service is gone.
kill -KILL "$service"; wait "$service" 2>/dev/null || true
after=$("$tool" count "$work/scores.db")
stored=$((after - before))
echo
awk -v c="$cold" -v s="$saved" -v w="$warm" 'BEGIN { printf "all-time board, first asked (read from the database): %.1f ms; right after a save: %.1f ms; again: %.1f ms (curl, one request each)\n", c * 1000, s * 1000, w * 1000 }'
summary() {  # what ratios...
  local what="$1"; shift
  [ "$#" -gt 0 ] || { echo "save2 over $what: none"; return; }
  printf '%s\n' "$@" | sort -g | awk -v what="$what" '{ r[NR] = $1 } END {
    m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2;
    printf "save2 from 8 clients up, over %d %s: median x%.2f of the floor, range x%.2f to x%.2f\n", NR, what, m, r[1], r[NR] }'
}
summary "rounds" "${ratios[@]}"
summary "steady rounds" "${steady[@]}"
if [ "$stored" -ge "$acked" ]; then
  echo "save2: $acked saves acknowledged, $stored rows added, none lost (service killed with SIGKILL after the run)"
else
  echo "save2: $acked saves acknowledged but only $stored rows added: LOST SCORES"; exit 1
fi
