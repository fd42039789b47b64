#!/usr/bin/env bash
# Takes the pictures in docs/screenshots with the window's screenshot mode, without a
# display: each screen is reached by a short window script (docs/scripted-runs.md).
#   tools/screenshots.sh [path/to/zellora] [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
ZELLORA=${1:-build/zellora}
OUT=${2:-docs/screenshots}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
# In English whatever this machine speaks, but for the pictures of the other languages at the end.
export LANGUAGE=en

# shot NAME SEED FRAMES FIRST_RUN: the script comes on standard input; FIRST_RUN=1 starts
# from an empty data folder (the tutorial), otherwise from a returning player's (best
# score $BEST, 120 unless given). $WINDOW, when given, is the window's size (WxH).
shot() {
  local name=$1${SUFFIX:-} seed=$2 frames=$3 first=${4:-0}
  local data="$WORK/$name"
  mkdir -p "$data"
  [ "$first" = 1 ] || printf '{"HighScore": %s}\n' "${BEST:-120}" > "$data/prefs.json"
  cat > "$WORK/$name.txt"
  "$ZELLORA" --data-dir "$data" --seed "$seed" ${CONFIG:+--config "$CONFIG"} ${WINDOW:+--window "$WINDOW"} \
    --script "$WORK/$name.txt" --frames "$frames" --screenshot "$OUT/$name.png"
  echo "$OUT/$name.png: $(stat -c %s "$OUT/$name.png") bytes"
}

# The ranking panel shows a table fetched from our own leaderboard service on loopback,
# filled with a few signed scores first.
SERVICE="$(dirname "$ZELLORA")/server/zellora-leaderboard"
keys='"gameId": "0123456789abcdef01234567", "secretKey": "shotKey", "privateKey": "shotPk"'
printf '{"leaderboard": {"baseUrl": "http://127.0.0.1:1", %s}}\n' "$keys" > "$WORK/service.json"
"$SERVICE" --config "$WORK/service.json" --db "$WORK/scores.db" --listen 127.0.0.1:0 > "$WORK/service.out" 2>/dev/null &
service=$!
trap 'kill "$service" 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do grep -q '^listening on ' "$WORK/service.out" && break; sleep 0.1; done
url=$(sed -n 's/^listening on //p' "$WORK/service.out")
printf '{"leaderboard": {"baseUrl": "%s", %s}}\n' "$url" "$keys" > "$WORK/game.json"
python3 - "$url" <<'PY'
import hashlib, sys, urllib.parse, urllib.request
url, game, keys = sys.argv[1], "0123456789abcdef01234567", "shotKeyshotPk"
for name, points in [("Minh Anh", 2480), ("Lukas", 2210), ("Sofia", 1985), ("さくら", 1720), ("Amara", 1650),
                     ("Zoe Dang", 1490), ("Mateo", 1275), ("김하나", 1130), ("Дарья", 980), ("Priya", 870), ("Ines", 640)]:
    form = [("game_id", game), ("player_id", "0"), ("player_name", name), ("key1", ""), ("key2", ""), ("key3", ""),
            ("point1", str(points)), ("point2", "0"), ("point3", "0")]
    # The digest is taken over the text in 7-bit ASCII: each other character counts as "?".
    signed = keys + game + "0" + "".join(c if ord(c) < 0x80 else "?" for c in name) + str(points) + "00"
    form.append(("signature", hashlib.md5(signed.encode()).hexdigest()))
    urllib.request.urlopen(url + "/point/save2", urllib.parse.urlencode(form).encode()).read()
PY
# Every screen, in the tall window and in a wide one (the landscape layout).
shots() {
shot home 7 30 </dev/null

shot game 7 30 <<'S'
frames 5
tap Play
frames 20
place 1 0 0
frames 20
place 2 3 4
S

# Held by a finger in the tall window; in the wide one, where the scripts' portrait
# screen does not meet the tray, lifted with the keys over the same place.
if [ -z "${SUFFIX:-}" ]; then hold='press 190 1520
move 400 1420
move 650 1350
move 830 1300'; else hold='key 1
key Down
key Down
key Down
key Down
key Right
key Right
key Right'; fi
shot game-preview 7 10 <<S
frames 5
tap Play
frames 20
shape 1 111 3
cells 1 0 1 2 3 4
$hold
frames 10
S

shot clear-popups 3 8 <<'S'
frames 5
tap Play
frames 20
shape 1 11111 0
shape 2 111 3
cells 2 8 9 10 11 12 13 14
place 1 0 0
place 2 0 5
S

shot combo 3 12 <<'S'
frames 5
tap Play
frames 20
cells 2 0 1 2 3 4
cells 1 8 9 10 11 12
cells 4 16 17 18 19 20
shape 1 111 0
shape 2 111 3
shape 3 111 5
place 1 0 5
frames 40
place 2 1 5
frames 40
place 3 2 5
S

shot tutorial 7 30 1 <<'S'
frames 5
tap Play
S

shot pause 7 40 <<'S'
frames 5
tap Play
frames 20
tap ShowPause
S


no_space='frames 5
tap Play
frames 20
shape 1 1 0
shape 2 11 2
shape 3 1/1 4
cells 5 1 2 4 5 7 8 10 11 13 14 16 17 19 20 22 23 25 26 28 29 31 32 34 35 37 38 40 41 43 44 46 47 49 50 52 53 55 56 58 59 61 62
place 1 0 0'
shot no-space 7 90 <<<"$no_space"
# A game that beat a best of 1 by two single squares, the second filling the last fit.
BEST=1 shot game-over 7 60 <<'S'
frames 5
tap Play
frames 20
shape 1 1 0
place 1 7 7
shape 2 1 0
shape 3 11 4
cells 5 1 2 4 5 7 8 10 11 13 14 16 17 19 20 22 23 25 26 28 29 31 32 34 35 37 38 40 41 43 44 46 47 49 50 52 53 55 56 58 59 61 62
place 2 0 0
frames 90
frames 60
tap CloseRankPanel
S

# The second lost game since the start: the house ads' interstitial card over the game.
shot interstitial 7 30 <<<"$no_space
frames 150
tap CloseRankPanel
tap GameOver.Replay
frames 20
shape 1 1 0
shape 2 11 2
shape 3 1/1 4
cells 5 1 2 4 5 7 8 10 11 13 14 16 17 19 20 22 23 25 26 28 29 31 32 34 35 37 38 40 41 43 44 46 47 49 50 52 53 55 56 58 59 61 62
place 1 0 0"

shot home-continue 7 30 <<'S'
frames 5
tap Play
frames 20
place 1 0 0
place 2 3 4
tap ShowPause
tap HomeBtn
S

# Play with that game kept: continue it or start anew.
shot new-game-ask 7 30 <<'S'
frames 5
tap Play
frames 20
place 1 0 0
place 2 3 4
tap ShowPause
tap HomeBtn
tap Play
S

shot statistics 7 30 <<<"$no_space
frames 150
tap CloseRankPanel
tap GameOver.Replay
frames 5
shape 1 11111 0
shape 2 111 1
place 1 0 0
place 2 0 5
frames 120
tap ShowPause
tap HomeBtn
tap Play
tap StartAnew
tap ShowPause
tap HomeBtn
tap ShowStats"

CONFIG="$WORK/game.json" shot ranking 7 90 <<'S'
frames 5
tap ShowRankPanel
settle
S

# The home screen, a game and the ranking panel in German, Russian and Japanese.
for lang in de ru ja; do
  LANGUAGE=$lang shot "home-$lang" 7 30 </dev/null
  LANGUAGE=$lang shot "game-$lang" 7 30 <<'S'
frames 5
tap Play
frames 20
place 1 0 0
frames 20
place 2 3 4
S
  LANGUAGE=$lang CONFIG="$WORK/game.json" shot "ranking-$lang" 7 90 <<'S'
frames 5
tap ShowRankPanel
settle
S
done
shot settings 7 20 <<'S'
frames 5
tap ShowSettings
key Return
key Return
key Down
S

shot patterns 3 4 <<'S'
frames 5
tap ShowSettings
tap TogglePatterns
tap CloseSettings
tap Play
frames 20
cells 0 0 8
cells 1 1 9
cells 2 2 10
cells 3 3 11
cells 4 4 12
cells 5 5 13
cells 6 6 14
cells 7 16 17
shape 1 1 6
key 1
key Down
key Down
key Down
key Right
key Right
key Right
key Right
S
}
shots
WINDOW=1280x720 SUFFIX=-wide shots

du -ch "$OUT"/*.png | tail -1
