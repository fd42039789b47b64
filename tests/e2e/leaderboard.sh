#!/usr/bin/env bash
# A lost game's score sent from the ranking panel to the leaderboard service on loopback
# over HTTPS (our own zellora-leaderboard, with a certificate from the dev script that the
# game trusts through its caFile setting): the name typed with accents arrives without
# them, and the fetched table shows the row.
source "$(dirname "$0")/lib.bash"
SERVICE="$(dirname "$ZELLORA")/server/zellora-leaderboard"
[ -x "$SERVICE" ] || { echo "no leaderboard service at $SERVICE" >&2; exit 1; }
bash "$SRC/tools/make_dev_certs.sh" "$WORK/certs" >/dev/null

keys='"gameId": "5e0c1a7d9b3f4e2a8c6d0b19", "secretKey": "e2eKey7", "privateKey": "e2ePv6"'
printf '{"leaderboard": {"baseUrl": "https://127.0.0.1:1", %s}}\n' "$keys" > "$WORK/service.json"
"$SERVICE" --config "$WORK/service.json" --db "$WORK/scores.db" --listen 127.0.0.1:0 \
  --cert "$WORK/certs/server.pem" --key "$WORK/certs/server-key.pem" > "$WORK/service.out" 2> "$WORK/service.err" &
service=$!
trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do
  grep -q '^listening on ' "$WORK/service.out" && break
  sleep 0.1
done
url=$(sed -n 's/^listening on //p' "$WORK/service.out")
[ -n "$url" ] || { echo "the leaderboard service did not start:" >&2; cat "$WORK/service.err" >&2; exit 1; }
printf '{"leaderboard": {"baseUrl": "%s", %s, "caFile": "certs/ca.pem", "timeoutSeconds": 5}}\n' "$url" "$keys" \
  > "$WORK/zellora.config.json"

mkdir -p "$WORK/data"
printf '{"HighScore": 1}\n' > "$WORK/data/prefs.json"
lost_game "$WORK/lose.txt"
cat >> "$WORK/lose.txt" <<'S'
dump
settle
tap AllTime
dump
settle
dump
type Zoë Đặng
tap PutHighScore
dump
settle
dump
tap GameManager.Replay
dump
S
"$ZELLORA" --headless --data-dir "$WORK/data" --seed 7 --config "$WORK/zellora.config.json" \
  --clock "$(date +%Y-%m-%dT%H:%M:%S)" --script "$WORK/lose.txt" > "$WORK/lose.out"
check "$WORK/lose.out" \
  'd[0]["shown"]["Ranking"] and d[0]["shown"]["InputRanking"] and d[0]["score"] == 1' \
  'd[1]["leaderboard"]["day"] == "ALLTIME" and d[1]["shown"]["loading"]' \
  'd[2]["leaderboard"]["rows"] == [] and not d[2]["shown"]["loading"] and d[2]["leaderboard"]["periodInteractable"]' \
  'd[2]["leaderboard"]["sendInteractable"]' \
  'not any(l["level"] == "error" for x in d for l in x["log"])' \
  'd[3]["leaderboard"]["name"] == "Zoe Dang" and not d[3]["leaderboard"]["sendInteractable"] and d[3]["shown"]["loading"]' \
  'd[4]["leaderboard"]["rows"] == [{"rank": 1, "name": "Zoe Dang", "score": 1}] and not d[4]["shown"]["loading"]' \
  'json.loads(d[4]["prefs"]["zellora_settings"])["namePlayer"] == "Zoe Dang"' \
  'not d[5]["shown"]["Ranking"] and d[5]["score"] == 0'
# Nothing secret in what the game printed.
if grep -q 'e2eKey7\|e2ePv6' "$WORK/lose.out"; then echo "a signing constant was printed" >&2; exit 1; fi
# The service took the score once.
[ "$(grep -c '/point/save2' "$WORK/service.err")" = 1 ] || { cat "$WORK/service.err" >&2; exit 1; }
