#!/usr/bin/env bash
# The leaderboard service's command line: an option it does not have, a value missing, or a
# number that is not whole or out of its range ends it with one line naming the option and
# exit status 2, before it opens anything; --help prints the options; every limit at the
# ends of its range still starts it.
source "$(dirname "$0")/lib.bash"
SERVICE="$(dirname "$ZELLORA")/server/zellora-leaderboard"
[ -x "$SERVICE" ] || { echo "no leaderboard service at $SERVICE" >&2; exit 1; }
keys='"gameId": "5e0c1a7d9b3f4e2a8c6d0b19", "secretKey": "e2eKey7", "privateKey": "e2ePv6"'
printf '{"leaderboard": {"baseUrl": "http://127.0.0.1:1", %s}}\n' "$keys" > "$WORK/service.json"
base=(--config "$WORK/service.json" --db "$WORK/scores.db" --listen 127.0.0.1:0)

fails=0
while IFS='|' read -r what text args; do
  status=0
  # shellcheck disable=SC2086
  "$SERVICE" "${base[@]}" $args > "$WORK/out" 2> "$WORK/err" < /dev/null || status=$?
  if [ "$status" -ne 2 ] || ! grep -qF -- "$text" "$WORK/err" || [ "$(wc -l < "$WORK/err")" -ne 1 ] ||
     [ -s "$WORK/out" ]; then
    echo "FAILED: $what ($args): status $status, stderr:" >&2
    cat "$WORK/err" >&2
    fails=$((fails + 1))
  fi
done <<'OPTIONS'
a count with a tail|--max-connections|--max-connections 123abc
a count that is no number|--workers|--workers abc
a count past 64 bits|--requests-per-minute|--requests-per-minute 99999999999999999999999
a count past its range|--max-connections|--max-connections 1000000000
a negative count|--max-header-lines|--max-header-lines -1
a count of minus nothing|--max-connections|--max-connections -0
a count with a plus|--max-connections-per-address|--max-connections-per-address +5
a count in hexadecimal|--io-threads|--io-threads 0x10
a count with an exponent|--max-header-bytes|--max-header-bytes 8e3
a fraction|--idle-timeout|--idle-timeout 1.5
an empty count|--body-timeout|--body-timeout=
a timeout of nothing|--header-timeout|--header-timeout 0
no worker at all|--workers|--workers 0
header bytes below any request|--max-header-bytes|--max-header-bytes 255
a limit without its number|--workers|--workers
an option the service does not have|--bogus|--bogus 1
a limit spelt with one dash|-workers|-workers 2
a word left over|no option's value|stray
two settings files|--config|--config second.json
a port past 16 bits|--listen|--listen 127.0.0.1:65536
a port with a tail|--listen|--listen 127.0.0.1:80x
an origin with a path|--allow-origin|--allow-origin http://127.0.0.1:8080/game
a proxy by name|--trust-proxy|--trust-proxy proxy.example
OPTIONS
[ ! -e "$WORK/scores.db" ] || { echo "FAILED: a refused command line still opened the database" >&2; fails=$((fails + 1)); }

"$SERVICE" --help > "$WORK/help" 2> "$WORK/err" || { echo "FAILED: --help exits $?" >&2; fails=$((fails + 1)); }
for option in --config --db --store --listen --cert --allow-origin --trust-proxy --daily-secret-file --catalogue \
              --max-connections --max-connections-per-address --requests-per-minute --max-header-bytes \
              --max-header-lines --header-timeout --body-timeout --idle-timeout --io-threads --workers; do
  grep -qF -- "$option " "$WORK/help" || { echo "FAILED: --help does not list $option" >&2; fails=$((fails + 1)); }
done
[ ! -s "$WORK/err" ] || { echo "FAILED: --help wrote to standard error" >&2; fails=$((fails + 1)); }

# Numbers at the ends of their ranges, leading zeros read as decimal, and "--NAME=N" are taken.
"$SERVICE" "${base[@]}" --max-connections 0 --max-connections-per-address 999999999 --requests-per-minute 0 \
  --max-header-bytes 0256 --max-header-lines=10000 --header-timeout 86400 --body-timeout 1 --idle-timeout 010 \
  --io-threads 256 --workers 1 --allow-origin http://127.0.0.1:8080 --allow-origin http://localhost:8080 \
  --trust-proxy ::1 > "$WORK/good.out" 2> "$WORK/good.err" &
service=$!
for _ in $(seq 100); do
  grep -q '^listening on ' "$WORK/good.out" && break
  kill -0 "$service" 2>/dev/null || break
  sleep 0.1
done
if grep -q '^listening on ' "$WORK/good.out"; then
  kill "$service"
  wait "$service" || { echo "FAILED: the service did not stop cleanly" >&2; fails=$((fails + 1)); }
else
  echo "FAILED: a good command line did not start the service:" >&2; cat "$WORK/good.err" >&2
  kill "$service" 2>/dev/null; fails=$((fails + 1))
fi

[ "$fails" -eq 0 ] || { echo "$fails case(s) failed" >&2; exit 1; }
echo "service options: bad command lines exit 2 with one line; good ones start"
