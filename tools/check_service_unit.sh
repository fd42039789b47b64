#!/usr/bin/env bash
# Checks the leaderboard's systemd unit (server/zellora-leaderboard.service) without a running
# systemd: the file verifies, its hardening scores an exposure of at most 2.0, and every system
# call the program makes while it starts, answers over HTTPS and stops is one its filter allows.
#   tools/check_service_unit.sh [BINARY [BENCH_TOOL]]   (default: build/server/...)
set -euo pipefail
cd "$(dirname "$0")/.."
unit=server/zellora-leaderboard.service
bin="$(realpath "${1:-build/server/zellora-leaderboard}")"
tool="$(realpath "${2:-build/server/leaderboard_bench_tool}")"
for t in systemd-analyze strace curl; do
  command -v "$t" >/dev/null || { echo "check_service_unit: $t missing: run ./setup.sh as root" >&2; exit 2; }
done
tmp="$(mktemp -d)"
pid=""
service=""
cleanup() {
  if [ -n "$service" ]; then kill -KILL "$service" 2>/dev/null || true; fi
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

exposure="$(systemd-analyze security --offline=true "$unit" 2>/dev/null |
  sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')"
if [ -z "$exposure" ] || ! awk -v e="$exposure" 'BEGIN { exit !(e <= 2.0) }'; then
  echo "check_service_unit: exposure ${exposure:-unknown}, over 2.0" >&2
  systemd-analyze security --offline=true "$unit" | grep '✗' >&2 || true
  exit 1
fi
echo "check_service_unit: exposure $exposure (at most 2.0)"

# verify wants the program where ExecStart says: the built one stands in for /usr/bin's.
sed "s|/usr/bin/zellora-leaderboard|$bin|" "$unit" >"$tmp/zellora-leaderboard.service"
systemd-analyze verify "$tmp/zellora-leaderboard.service"

# The system calls the filter allows: @system-service with its groups opened, less the groups
# the unit takes away again.
expand() {
  systemd-analyze syscall-filter "$1" | awk 'NR > 1 && $1 !~ /^#/ && NF { print $1 }' | while read -r name; do
    if [[ "$name" == @* ]]; then expand "$name"; else echo "$name"; fi
  done
}
allow_line="$(sed -n 's/^SystemCallFilter=\([^~].*\)/\1/p' "$unit")"
deny_line="$(sed -n 's/^SystemCallFilter=~\(.*\)/\1/p' "$unit")"
for g in $allow_line; do expand "$g"; done | sort -u >"$tmp/allowed"
for g in $deny_line; do expand "$g"; done | sort -u >"$tmp/denied"
comm -23 "$tmp/allowed" "$tmp/denied" >"$tmp/permitted"

tools/make_dev_certs.sh "$tmp/certs" >/dev/null
# The unit runs it as a user of its own, never as root: so does this run (SQLite, for one, hands
# its files to the database's owner only when it runs as root).
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$tmp"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
strace -f -qq -o "$tmp/trace" "${as_user[@]}" "$bin" --config zellora.config.json --db "$tmp/scores.db" --listen 127.0.0.1:0 \
  --cert "$tmp/certs/server.pem" --key "$tmp/certs/server-key.pem" >"$tmp/out" 2>"$tmp/err" &
pid=$!
port=""
for _ in $(seq 200); do
  port="$(sed -n 's/^listening on https:\/\/127.0.0.1:\([0-9]*\)$/\1/p' "$tmp/out")"
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "check_service_unit: the service did not start" >&2; cat "$tmp/err" >&2; exit 1; }
service="$(pgrep -P "$pid" | head -1)"  # strace's child: the program (setpriv execs it)
url="https://127.0.0.1:$port"
curl -sf --cacert "$tmp/certs/ca.pem" "$url/healthz" >/dev/null
"$tool" bodies zellora.config.json save 1 | head -1 | tr -d '\n' >"$tmp/save"
"$tool" bodies zellora.config.json get 1 | head -1 | tr -d '\n' >"$tmp/get"
for path in save2 get2; do
  body="$tmp/${path%2}"
  curl -sf --cacert "$tmp/certs/ca.pem" -H 'Content-Type: application/x-www-form-urlencoded' \
    --data-binary "@$body" "$url/point/$path" >/dev/null
done
kill -TERM "$service"
wait "$pid"
pid=""
service=""

# "1234 name(args) = ...", from the program's own execve on (setpriv's calls before it are not
# the program's).
awk -v bin="$bin" 'index($0, "execve(\"" bin "\"") { on = 1 } on' "$tmp/trace" |
  sed -nE 's/^[0-9]+ +([a-z0-9_]+)\(.*/\1/p' | sort -u >"$tmp/used"
refused="$(comm -23 "$tmp/used" "$tmp/permitted")"
if [ -n "$refused" ]; then
  echo "check_service_unit: the program calls what the unit's filter refuses:" $refused >&2
  exit 1
fi
echo "check_service_unit: the $(wc -l <"$tmp/used") system calls the program made are all allowed"
