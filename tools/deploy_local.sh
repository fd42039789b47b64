#!/usr/bin/env bash
# A sample shared-leaderboard deployment on this machine: one PostgreSQL, two leaderboard
# service instances on it, and HAProxy in front serving HTTPS where the game's settings point
# (https://127.0.0.1:47615 with the dev certificates). Everything listens on loopback only.
#   tools/deploy_local.sh [--dir DIR] [--config FILE]
#     DIR     where the database, the logs and HAProxy's files live (default build/deploy-local;
#             the database is kept between runs)
#     FILE    deployment settings with the "leaderboard" member (default zellora.config.json)
#   Environment: LB_PORT (47615), SERVICE_PORTS ("47621 47622"), PG_PORT (47630)
# Runs in the foreground until Ctrl-C / SIGTERM, then stops all of it. Start the game from
# another terminal with ./play.sh: it finds the leaderboard answering and uses it.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build/deploy-local
config=zellora.config.json
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) dir="$2"; shift 2 ;;
    --config) config="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "deploy_local: unknown option $1" >&2; exit 2 ;;
  esac
done
lb_port="${LB_PORT:-47615}"
read -r -a service_ports <<<"${SERVICE_PORTS:-47621 47622}"
pg_port="${PG_PORT:-47630}"
pg_bin=/usr/lib/postgresql/15/bin
for tool in "$pg_bin/initdb" "$pg_bin/pg_ctl" "$(command -v haproxy || true)"; do
  if [ ! -x "$tool" ]; then echo "deploy_local: PostgreSQL 15 or HAProxy missing: run ./setup.sh as root" >&2; exit 2; fi
done

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zellora-leaderboard >/dev/null
tools/make_dev_certs.sh >/dev/null

mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
pg_data="$dir/pg"
# PostgreSQL refuses to run as root: then it runs as the postgres user on a folder it owns.
as_pg=()
if [ "$(id -u)" = 0 ]; then
  as_pg=(setpriv --reuid=postgres --regid=postgres --init-groups)
  mkdir -p "$pg_data"
  chown postgres: "$pg_data"
fi
if [ ! -s "$pg_data/PG_VERSION" ]; then
  "${as_pg[@]}" "$pg_bin/initdb" -D "$pg_data" -U zellora --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
fi

pids=()
stop() {
  trap - INT TERM EXIT
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg_data" -m fast -w stop >/dev/null 2>&1 || true
  echo "deploy_local: stopped"
}
trap 'stop; exit 0' INT TERM
trap stop EXIT

# Unix socket in the data folder, TCP on loopback only.
"${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg_data" -l "$pg_data/server.log" -w \
  -o "-p $pg_port -k $pg_data -h 127.0.0.1" start >/dev/null
psql_url="postgresql://zellora@127.0.0.1:$pg_port"
if ! psql "$psql_url/postgres" -tAc "SELECT 1 FROM pg_database WHERE datname = 'zellora'" | grep -q 1; then
  psql "$psql_url/postgres" -qc "CREATE DATABASE zellora ENCODING 'UTF8' TEMPLATE template0"
fi

backends=""
i=0
for port in "${service_ports[@]}"; do
  i=$((i + 1))
  # HAProxy is the only client the instances see: its connections are not limited per
  # address, and each request counts for the player's address it forwards.
  ./build/server/zellora-leaderboard --config "$config" --store "$psql_url/zellora" \
    --listen "127.0.0.1:$port" --trust-proxy 127.0.0.1 >/dev/null 2>>"$dir/service$i.log" &
  pids+=("$!")
  backends+="  server service$i 127.0.0.1:$port check inter 1s fall 2 rise 1 maxconn 1000"$'\n'
done

# HAProxy serves the dev certificate; it wants certificate and key in one file.
cat build/dev-certs/server.pem build/dev-certs/server-key.pem >"$dir/haproxy.pem"
chmod 600 "$dir/haproxy.pem"
cat >"$dir/haproxy.cfg" <<CFG
global
  log stderr format short local0 info
defaults
  mode http
  log global
  option httplog
  # The player's address for the instances' limits per address.
  option forwardfor
  timeout connect 2s
  timeout client 30s
  timeout server 30s
  # Slow clients are the proxy's to drop first, as the instances would.
  timeout http-request 10s
  timeout http-keep-alive 30s
  # Connections to the instances are kept and shared between players' requests.
  http-reuse safe
  # Only failed connections are tried on another instance: a save is never sent twice.
  retries 2
  option redispatch
frontend leaderboard
  bind 127.0.0.1:$lb_port ssl crt $dir/haproxy.pem
  default_backend services
backend services
  balance roundrobin
  # An instance whose store stops answering says so at /healthz and is taken out.
  option httpchk GET /healthz
$backends
CFG
haproxy -W -db -f "$dir/haproxy.cfg" 2>>"$dir/haproxy.log" &
pids+=("$!")

for _ in $(seq 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$lb_port") 2>/dev/null; then
    echo "deploy_local: leaderboard at https://127.0.0.1:$lb_port (HAProxy -> ${#service_ports[@]} instances -> PostgreSQL $psql_url/zellora); logs in $dir"
    break
  fi
  sleep 0.1
done
wait -n "${pids[@]}" || true
echo "deploy_local: a part stopped; see the logs in $dir" >&2
exit 1
