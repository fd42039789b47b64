#!/usr/bin/env bash
# Sets up, builds and starts Zellora. Extra arguments go to the game (see README).
# When the settings' leaderboard address is on this machine, a local leaderboard service is
# started there too (HTTPS with the development certificates, scores in the player's data
# folder, the daily challenge's secret made there once) unless one already answers; the one started here stops when the last game using it
# has ended.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zellora zellora-leaderboard

config=zellora.config.json
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/Zellora/Zellora"
args=("$@")
for ((i = 0; i + 1 < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --config) config="${args[i + 1]}" ;;
    --data-dir) data_dir="${args[i + 1]}" ;;
  esac
done

# "HOST PORT" of the settings' leaderboard address when it is a loopback one.
local_service_address() {
  [ -f "$config" ] || return 0
  python3 - "$config" <<'PY' 2>/dev/null || true
import ipaddress, json, sys, urllib.parse
board = json.load(open(sys.argv[1])).get("leaderboard") or {}
url = urllib.parse.urlsplit(board.get("baseUrl", ""))
host = url.hostname or ""
try:
    loopback = host == "localhost" or ipaddress.ip_address(host).is_loopback
except ValueError:
    loopback = False
if url.scheme == "https" and loopback and url.port:
    print(host, url.port)
PY
}

port_open() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }

read -r lb_host lb_port < <(local_service_address) || true
if [ -n "${lb_port:-}" ]; then
  # Every game started here holds this lock shared while it runs; the service is stopped by
  # whoever started it, once it can take the lock alone.
  lock="build/.leaderboard-$lb_port.lock"
  exec 9>"$lock"
  flock -s 9
  started=""
  if ! port_open "$lb_host" "$lb_port"; then
    tools/make_dev_certs.sh
    mkdir -p "$data_dir"
    log="$data_dir/leaderboard.log"
    tools/daily_secret.sh "$data_dir/daily-secret"
    setsid ./build/server/zellora-leaderboard --config "$config" --db "$data_dir/leaderboard.db" \
      --listen "$lb_host:$lb_port" --cert build/dev-certs/server.pem --key build/dev-certs/server-key.pem \
      --daily-secret-file "$data_dir/daily-secret" \
      </dev/null >>"$log" 2>&1 9>&- &
    started=$!
    for _ in $(seq 50); do
      port_open "$lb_host" "$lb_port" && break
      kill -0 "$started" 2>/dev/null || break
      sleep 0.1
    done
    if ! kill -0 "$started" 2>/dev/null; then
      started=""
      port_open "$lb_host" "$lb_port" ||
        echo "play: the leaderboard service did not start (see $log); playing without it" >&2
    fi
  fi
  game=$$
  (
    trap '' INT HUP TERM
    while kill -0 "$game" 2>/dev/null; do sleep 0.5; done
    if [ -n "$started" ]; then
      exec 9>&-
      exec 8>"$lock"
      flock -x 8
      kill -TERM "$started" 2>/dev/null || true
      while kill -0 "$started" 2>/dev/null; do sleep 0.1; done
    fi
  ) </dev/null >/dev/null 2>&1 &
  exec 9>&-
fi
exec ./build/zellora "$@"
