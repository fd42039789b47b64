#!/usr/bin/env bash
# Leaderboard benchmarks on PostgreSQL with wrk, all on loopback, through HAProxy (configured
# as tools/deploy_local.sh does) with one and with two service instances on one PostgreSQL
# holding SCORES (1 000 000) scores: get2 alone at 64 clients; get2 right after a save (p99 of
# 100, through another instance when there are two); get2 beside a steady saver (8 clients);
# save2 at 8 clients beside pgbench's own single-row commits at 8 clients; ten consecutive
# 64-client get2 runs. Then what reading a window not seen before costs at SIZES stored scores.
# A throw-away PostgreSQL (fsync on, defaults otherwise) is made in build-bench/ and removed at
# the end. Results go to standard output as Markdown (copy them into
# docs/benchmarks-leaderboard-postgres.md with the machine; the runs they replace there move
# to docs/bench-logs/leaderboard-postgres.md).
#   tools/bench_leaderboard_pg.sh [SECONDS] [SIZES]   default 5 s per run, "10000 100000 1000000"
# Needs wrk (apt-get install -y wrk), PostgreSQL 15 and HAProxy (./setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-5}"
read -r -a sizes <<<"${2:-10000 100000 1000000}"
SCORES="${SCORES:-1000000}" NAMES=100000 DAYS=1000
pg_bin=/usr/lib/postgresql/15/bin
command -v wrk >/dev/null || { echo "bench: wrk is missing: apt-get install -y wrk" >&2; exit 1; }
command -v haproxy >/dev/null && [ -x "$pg_bin/initdb" ] || { echo "bench: run ./setup.sh first" >&2; exit 1; }

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZELLORA_TESTS=OFF -DZELLORA_DESKTOP=OFF >/dev/null
cmake --build build-bench -j4 --target zellora-leaderboard leaderboard_bench_tool >/dev/null
tool=build-bench/server/leaderboard_bench_tool
service=build-bench/server/zellora-leaderboard
work="$(mktemp -d "$PWD/build-bench/pg-run.XXXXXX")"
as_pg=()
if [ "$(id -u)" = 0 ]; then as_pg=(setpriv --reuid=postgres --regid=postgres --init-groups); chown postgres: "$work"; fi
service_pids=(); haproxy_pid=
cleanup() {
  stop_all
  "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 200); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.05; done; return 1; }

pg_port=$(free_port)
"${as_pg[@]}" "$pg_bin/initdb" -D "$work/pg" -U zellora --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
"${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w -o "-p $pg_port -k $work -h 127.0.0.1" start >/dev/null
url="postgresql://zellora@127.0.0.1:$pg_port/postgres"
today=$(python3 -c 'import datetime; print((datetime.date.today() - datetime.date(1970, 1, 1)).days)')

"$tool" bodies zellora.config.json get 4 > "$work/get.txt"
tail -n 1 "$work/get.txt" > "$work/alltime.txt"
"$tool" bodies zellora.config.json save 50000 > "$work/save.txt"

haproxy_port=$(free_port)
start_haproxy() {  # backend ports...
  {
    echo "defaults"; echo "  mode http"; echo "  option forwardfor"; echo "  timeout connect 2s"
    echo "  timeout client 30s"; echo "  timeout server 30s"; echo "  timeout http-request 10s"
    echo "  timeout http-keep-alive 30s"; echo "  http-reuse safe"
    echo "frontend fe"; echo "  bind 127.0.0.1:$haproxy_port"; echo "  default_backend be"
    echo "backend be"; echo "  balance roundrobin"
    for p in "$@"; do echo "  server s$p 127.0.0.1:$p maxconn 1000"; done
  } > "$work/haproxy.cfg"
  haproxy -db -f "$work/haproxy.cfg" 2>>"$work/haproxy.log" &
  haproxy_pid=$!
  wait_port "$haproxy_port"
}
start_service() {  # store option, store value; adds the instance's port to `ports`
  local port
  port=$(free_port)
  # wrk comes from one address: the limits per address are off.
  "$service" --config zellora.config.json "$1" "$2" --listen "127.0.0.1:$port" --trust-proxy 127.0.0.1 \
    --requests-per-minute 0 --max-connections-per-address 0 >/dev/null 2>>"$work/service.log" &
  service_pids+=($!)
  wait_port "$port"
  ports+=("$port")
}
stop_all() {
  kill "${service_pids[@]}" $haproxy_pid 2>/dev/null || true
  wait "${service_pids[@]}" $haproxy_pid 2>/dev/null || true
  service_pids=()
}

# "RPS P99MS NON2XX REQUESTS" of one wrk run.
run_wrk() {  # bodyfile path clients [seconds [port]]
  local out threads=$(( $3 < 4 ? $3 : 4 ))
  out=$(BODIES="$1" PATH_TO_POST="$2" wrk -t"$threads" -c"$3" -d"${4:-$secs}s" --latency \
        -s tools/bench_leaderboard/post.lua "http://127.0.0.1:${5:-$haproxy_port}" 2>&1)
  echo "$out" >> "$work/wrk.log"
  awk -f tools/bench_leaderboard/wrk_summary.awk <<< "$out"
}
post_ms() {  # bodyfile path port: one request's time; fails unless it got a 200
  curl -s -o /dev/null -w '%{http_code} %{time_total}' -X POST -H 'Content-Type: application/x-www-form-urlencoded' \
    --data-binary @<(tr -d '\n' < "$1") "http://127.0.0.1:$3$2" |
    awk '$1 != 200 { print "bench: status " $1 > "/dev/stderr"; exit 1 } { printf "%.2f", $2 * 1000 }'
}
p99_of() { sort -g | awk '{ v[NR] = $1 } END { i = int(NR * 0.99); if (i < 1) i = 1; print v[i] }'; }
psql_q() { psql "$url" -qtAc "$1"; }
seed_pg() {  # scores
  psql_q "TRUNCATE scores; INSERT INTO scores (day, player_id, player_name, key1, key2, key3, point1, point2, point3)
          SELECT $today - (random() * ($DAYS - 1))::int, 0, 'player' || (random() * ($NAMES - 1))::int, '', '', '',
                 (random() * 5000)::int, 0, 0 FROM generate_series(1, $1); ANALYZE scores;"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# The tables come from the service's own first start.
ports=(); start_service --store "$url"; haproxy_pid=; stop_all
echo "seeding $SCORES scores, $NAMES names, $DAYS days..." >&2
seed_pg "$SCORES"
head -n 100 "$work/save.txt" | split -l 1 -d -a 2 - "$work/one-save."

# pgbench's own single-row commits at 8 clients, on a table of the same shape.
psql_q "CREATE TABLE IF NOT EXISTS floor_scores (LIKE scores INCLUDING ALL)"
echo "INSERT INTO floor_scores (day, player_id, player_name, key1, key2, key3, point1, point2, point3) VALUES ($today, 0, 'player42', '', '', '', 1234, 0, 0);" > "$work/floor.sql"
pgbench_tps() {
  pgbench -n -c 8 -j 2 -T "$secs" -f "$work/floor.sql" "$url" 2>>"$work/pgbench.log" |
    sed -n 's/^tps = \([0-9.]*\).*/\1/p' | head -n 1
}

echo "| instances behind HAProxy, $SCORES scores | run | clients | requests/s | p99 ms | non-2xx | floor | verdict |"
echo "|---|---|---:|---:|---:|---:|---|---|"
for setup in pg1 pg2; do
  ports=()
  start_service --store "$url"
  [ "$setup" = pg2 ] && start_service --store "$url"
  start_haproxy "${ports[@]}"
  n=${#ports[@]}
  # Every window once on each instance: the boards are read from the database once.
  for p in "${ports[@]}"; do for w in 1 2 3 4; do sed -n "${w}p" "$work/get.txt" > "$work/w.txt"; post_ms "$work/w.txt" /point/get2 "$p" >/dev/null; done; done

  read -r alone ap99 anon _ < <(run_wrk "$work/get.txt" /point/get2 64)
  echo "| $n | get2 alone, four windows | 64 | $alone | $ap99 | $anon | | |"

  # A save through one instance, then the board from the other (or the same): 100 times.
  after=$(for i in $(seq 0 99); do
            f=$(printf '%s/one-save.%02d' "$work" $((i % 100)))
            post_ms "$f" /point/save2 "${ports[0]}" >/dev/null
            post_ms "$work/alltime.txt" /point/get2 "${ports[$(( n - 1 ))]}"; echo
          done | p99_of)
  verdict=$(awk -v p="$after" 'BEGIN { print (p < 20 ? "meets: under 20 ms" : "over 20 ms") }')
  echo "| $n | get2 right after a save$([ "$n" = 2 ] && echo ' through the other instance'), p99 of 100 (curl) | 1 | | $after | | | $verdict |"

  run_wrk "$work/save.txt" /point/save2 8 $((secs + 2)) >"$work/saver.txt" &
  saver=$!
  sleep 1
  read -r mixed mp99 mnon _ < <(run_wrk "$work/get.txt" /point/get2 64)
  wait "$saver"
  r=$(ratio "$mixed" "$alone")
  verdict=$(awk -v r="$r" 'BEGIN { print (r >= 0.5 ? "meets: at least x0.5" : "below x0.5") }')
  echo "| $n | get2 beside a steady saver (8 clients) | 64 | $mixed | $mp99 | $mnon | x$r of alone | $verdict |"

  tps=$(pgbench_tps)
  read -r srps sp99 snon _ < <(run_wrk "$work/save.txt" /point/save2 8)
  r=$(ratio "$srps" "$tps")
  verdict=$(awk -v r="$r" 'BEGIN { print (r >= 1 ? "meets: at least x1" : "below x1") }')
  echo "| $n | save2 | 8 | $srps | $sp99 | $snon | x$r of pgbench $tps tps | $verdict |"

  runs=()
  for i in $(seq 10); do read -r rps _ _ _ < <(run_wrk "$work/get.txt" /point/get2 64 2); runs+=("$rps"); done
  low=$(printf '%s\n' "${runs[@]}" | sort -g | head -n 1)
  high=$(printf '%s\n' "${runs[@]}" | sort -g | tail -n 1)
  verdict=$(awk -v l="$low" -v h="$high" 'BEGIN { print (l >= 0.25 * h ? "meets: no stall" : "a stall") }')
  echo "| $n | ten consecutive 2 s get2 runs: lowest, highest | 64 | $low .. $high | | | | $verdict |"
  stop_all
done

echo
echo "| stored scores | a window not seen before, all time (read from the database), median of 3, ms |"
echo "|---:|---:|"
for n in "${sizes[@]}"; do
  seed_pg "$n"
  cold=$(for _ in 1 2 3; do
           ports=(); start_service --store "$url"
           post_ms "$work/alltime.txt" /point/get2 "${ports[0]}"; echo
           stop_all
         done | sort -g | sed -n 2p)
  echo "| $n | $cold |"
done
