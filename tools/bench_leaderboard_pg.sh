#!/usr/bin/env bash
# Leaderboard benchmarks on PostgreSQL with wrk, all on loopback: get2 (all-time board) and
# save2 through HAProxy with one and with two service instances on one PostgreSQL, beside one
# instance on the SQLite store behind the same HAProxy; then how get2 grows with 10 000,
# 100 000 and 1 000 000 stored scores. A throw-away PostgreSQL (fsync on, defaults otherwise)
# is made in build-bench/ and removed at the end. Results go to standard output as Markdown
# (copy them into docs/benchmarks-leaderboard-postgres.md with the machine).
#   tools/bench_leaderboard_pg.sh [SECONDS] [SIZES]   default 10 s per run, "10000 100000 1000000"
# Needs wrk (apt-get install -y wrk), PostgreSQL 15 and HAProxy (./setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-10}"
read -r -a sizes <<<"${2:-10000 100000 1000000}"
SCORES=100000 NAMES=5000 DAYS=1000
pg_bin=/usr/lib/postgresql/15/bin
command -v wrk >/dev/null || { echo "bench: wrk is missing: apt-get install -y wrk" >&2; exit 1; }
command -v haproxy >/dev/null && [ -x "$pg_bin/initdb" ] || { echo "bench: run ./setup.sh first" >&2; exit 1; }

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZELLORA_TESTS=OFF -DZELLORA_DESKTOP=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target zellora-leaderboard leaderboard_bench_tool >/dev/null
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

"$tool" bodies zellora.config.json get 4 | tail -n 1 > "$work/alltime.txt"
"$tool" bodies zellora.config.json save 50000 > "$work/save.txt"

haproxy_port=$(free_port)
start_haproxy() {  # backend ports...
  {
    echo "defaults"; echo "  mode http"; echo "  timeout connect 2s"; echo "  timeout client 30s"; echo "  timeout server 30s"
    echo "frontend fe"; echo "  bind 127.0.0.1:$haproxy_port"; echo "  default_backend be"
    echo "backend be"; echo "  balance roundrobin"
    for p in "$@"; do echo "  server s$p 127.0.0.1:$p"; done
  } > "$work/haproxy.cfg"
  haproxy -db -f "$work/haproxy.cfg" 2>>"$work/haproxy.log" &
  haproxy_pid=$!
  wait_port "$haproxy_port"
}
start_service() {  # store option, store value; adds the instance's port to `ports`
  local port
  port=$(free_port)
  "$service" --config zellora.config.json "$1" "$2" --listen "127.0.0.1:$port" >/dev/null 2>>"$work/service.log" &
  service_pids+=($!)
  wait_port "$port"
  ports+=("$port")
}
stop_all() {
  kill "${service_pids[@]}" $haproxy_pid 2>/dev/null || true
  wait "${service_pids[@]}" $haproxy_pid 2>/dev/null || true
  service_pids=()
}

# "RPS P99MS NON2XX REQUESTS" of one wrk run through HAProxy.
run_wrk() {  # bodyfile path
  local out
  out=$(BODIES="$1" PATH_TO_POST="$2" wrk -t2 -c8 -d"${secs}s" --latency -s tools/bench_leaderboard/post.lua \
        "http://127.0.0.1:$haproxy_port" 2>&1)
  echo "$out" >> "$work/wrk.log"
  awk -f tools/bench_leaderboard/wrk_summary.awk <<< "$out"
}
post_ms() {  # bodyfile path: one request's time through HAProxy; fails unless it got a 200
  curl -s -o /dev/null -w '%{http_code} %{time_total}' -X POST -H 'Content-Type: application/x-www-form-urlencoded' \
    --data-binary @<(tr -d '\n' < "$1") "http://127.0.0.1:$haproxy_port$2" |
    awk '$1 != 200 { print "bench: status " $1 > "/dev/stderr"; exit 1 } { printf "%.1f", $2 * 1000 }'
}
psql_q() { psql "$url" -qtAc "$1"; }
seed_pg() {  # scores
  psql_q "TRUNCATE scores; INSERT INTO scores (day, player_id, player_name, key1, key2, key3, point1, point2, point3)
          SELECT $today - (random() * ($DAYS - 1))::int, 0, 'player' || (random() * ($NAMES - 1))::int, '', '', '',
                 (random() * 5000)::int, 0, 0 FROM generate_series(1, $1);
          UPDATE commit_mark SET mark = mark + 1; ANALYZE scores;"
}

# The tables come from the service's own first start.
ports=(); start_service --store "$url"; haproxy_pid=; stop_all
echo "seeding $SCORES scores, $NAMES names, $DAYS days..." >&2
seed_pg "$SCORES"
"$tool" seed "$work/scores.db" "$SCORES" "$NAMES" "$DAYS"
head -n 1 "$work/save.txt" > "$work/one-save.txt"

echo "| store, instances behind HAProxy | get2 all-time req/s | p99 ms | save2 req/s | p99 ms | non-2xx |"
echo "|---|---:|---:|---:|---:|---:|"
declare -A get save
for setup in sqlite pg1 pg2; do
  ports=()
  case "$setup" in
    sqlite) start_service --db "$work/scores.db" ;;
    pg1) start_service --store "$url" ;;
    pg2) start_service --store "$url"; start_service --store "$url" ;;
  esac
  start_haproxy "${ports[@]}"
  read -r grps gp99 gnon _ < <(run_wrk "$work/alltime.txt" /point/get2)
  read -r srps sp99 snon _ < <(run_wrk "$work/save.txt" /point/save2)
  get[$setup]=$grps; save[$setup]=$srps
  echo "| $setup | $grps | $gp99 | $srps | $sp99 | $((gnon + snon)) |"
  stop_all
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo
echo "Ratios: get2 PostgreSQL/SQLite $(ratio "${get[pg1]}" "${get[sqlite]}"), two/one instance $(ratio "${get[pg2]}" "${get[pg1]}");" \
     "save2 PostgreSQL/SQLite $(ratio "${save[pg1]}" "${save[sqlite]}"), two/one instance $(ratio "${save[pg2]}" "${save[pg1]}")."
echo
echo "| stored scores | get2 all-time req/s (boards cached, mark read per request) | p99 ms | get2 right after a save (board read from the database), median ms |"
echo "|---:|---:|---:|---:|"
for n in "${sizes[@]}"; do
  seed_pg "$n"
  ports=()
  start_service --store "$url"
  start_haproxy "${ports[@]}"
  # A save drops the cached boards: the next board is read from the database. Median of 5.
  cold=$(for _ in 1 2 3 4 5; do
           post_ms "$work/one-save.txt" /point/save2 >/dev/null
           post_ms "$work/alltime.txt" /point/get2; echo
         done | sort -n | sed -n 3p)
  [ -n "$cold" ] || exit 1
  read -r grps gp99 _ _ < <(run_wrk "$work/alltime.txt" /point/get2)
  echo "| $n | $grps | $gp99 | $cold |"
  stop_all
done
