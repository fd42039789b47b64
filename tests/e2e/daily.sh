#!/usr/bin/env bash
# The daily challenge against our own leaderboard service on loopback: `tap Daily` deals the
# day's game from the service's seed; a steady player loses it; its replay is sent and the
# service ranks the score it computed by replaying the game itself, which the Daily table
# then shows, checked, with the player's row marked. The replay passes `zellora --verify`.
# A main game kept before it is still there to continue. Then offline: a daily game dealt
# while the service ran and lost after it stopped waits in the data folder, and is sent on
# the next launch once the service is back.
source "$(dirname "$0")/lib.bash"
SERVICE="$(dirname "$ZELLORA")/server/zellora-leaderboard"
[ -x "$SERVICE" ] || { echo "no leaderboard service at $SERVICE" >&2; exit 1; }
bash "$SRC/tools/daily_secret.sh" "$WORK/daily-secret"
keys='"gameId": "5e0c1a7d9b3f4e2a8c6d0b19", "secretKey": "e2eKey7", "privateKey": "e2ePv6"'
printf '{"leaderboard": {"baseUrl": "http://127.0.0.1:1", %s}}\n' "$keys" > "$WORK/service.json"

service=""
start_service() {  # start_service PORT
  : > "$WORK/service.out"
  "$SERVICE" --config "$WORK/service.json" --db "$WORK/scores.db" --listen "127.0.0.1:$1" \
    --daily-secret-file "$WORK/daily-secret" --catalogue "$SRC/assets/shapes/catalogue.json" \
    > "$WORK/service.out" 2>> "$WORK/service.err" &
  service=$!
  for _ in $(seq 100); do
    grep -q '^listening on ' "$WORK/service.out" && return 0
    sleep 0.1
  done
  echo "the leaderboard service did not start:" >&2; cat "$WORK/service.err" >&2; exit 1
}
stop_service() { kill "$service" 2>/dev/null; wait "$service" 2>/dev/null || true; }
trap 'stop_service; rm -rf "$WORK"' EXIT
start_service 0
url=$(sed -n 's/^listening on //p' "$WORK/service.out")
port=${url##*:}
printf '{"leaderboard": {"baseUrl": "%s", %s, "timeoutSeconds": 5}}\n' "$url" "$keys" > "$WORK/zellora.config.json"

export SERVICE_URL="$url" SERVICE_PID="$service"
python3 - "$ZELLORA" "$SRC" "$WORK" <<'PY'
import glob, json, os, signal, subprocess, sys, time, urllib.request
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from bot import Checks, Game, fresh_data, play
zellora, work = sys.argv[1], sys.argv[3]
config = ["--config", os.path.join(work, "zellora.config.json")]
check = Checks()

def board_of(day, name):
    with urllib.request.urlopen("%s/daily/board?day=%s&name=%s" % (os.environ["SERVICE_URL"], day, name)) as r:
        return json.load(r)

data = fresh_data(work, "a")
g = Game(zellora, data, 7, config)
# A main game of a few moves, left for the home screen: kept in its own slot.
g.run("frames 5", "tap Play")
main = play(g, 3)[-1]
g.run("tap ShowPause", "tap HomeBtn", "tap Daily", "settle")
d = g.dump()
check(d["daily"]["active"] and d["daily"]["day"] and not d["shown"]["Home"], "tap Daily deals the day's game: %s" % d["daily"])
check(d["score"] == 0 and all(c is None for c in d["board"]), "the daily game starts on an empty board")
check(d["shown"]["DailyBadge"] and d["labels"]["best"] == str(d["bestScore"]),
      "the board says it is the daily game; the crown shows the best score: %s" % d["shown"])
day = d["daily"]["day"]
lost = play(g, 400, d)[-1]
check(lost["shown"]["NoSpace"], "the steady player loses the daily game")
g.run("wait 2.1", "settle")
d = g.dump()
saved = d["daily"]["saved"]
check(saved is not None and saved["score"] == lost["score"] and saved["rank"] == 1 and saved["day"] == day,
      "the service ranks the score it computed: %s, the game had %d" % (saved, lost["score"]))
check(d["daily"]["pending"] == 0 and d["daily"]["best"] == lost["score"] and d["daily"]["streak"] == 1,
      "nothing waits; the daily best and streak are the game's: %s" % d["daily"])
lb = d["leaderboard"]
check(d["shown"]["Ranking"] and lb["day"] == "DAILY" and lb["checked"], "the ranking panel shows the checked Daily table: %s" % lb)
check(lb["rows"] == [{"rank": 1, "name": "Player", "score": lost["score"], "own": True}], "the own row is marked: %s" % lb["rows"])
# The periods are there as before.
g.run("tap AllTime", "settle")
d = g.dump()
check(d["leaderboard"]["day"] == "ALLTIME" and not d["leaderboard"]["checked"], "a period tab leaves the Daily table")
# The main game kept before the daily one continues where it was.
g.run("tap CloseRankPanel", "tap HomeBtn")
d = g.dump()
check(d["shown"]["Continue"], "the main game is still there to continue")
g.run("tap Continue")
d = g.dump()
check(d["score"] == main["score"] and d["board"] == main["board"], "Continue brings the main game back, not the daily one")
check(not d["shown"]["DailyBadge"], "the main game's board does not say daily")
check(g.close() == 0, "the game ends cleanly")

replays = glob.glob(os.path.join(data, "daily", "daily-*.txt"))
check(len(replays) == 1, "the daily game's replay is kept: %s" % replays)
if replays:
    text = open(replays[0]).read()
    check("\nstart " not in text and "seed " in text and " 0\ntap Play" in text, "the replay starts from the day's seed, untouched")
    v = json.loads(subprocess.run([zellora, "--verify", replays[0]], capture_output=True, text=True).stdout)
    check(v["over"] and v["score"] == lost["score"], "zellora --verify accepts the replay: %s" % v)
rows = board_of(day, "Player")["rows"]
check(rows == [{"rank": 1, "name": "Player", "score": lost["score"]}], "the service's table holds the game once: %s" % rows)

# A daily game left for the home screen, and one left when the game closed, continue where
# they were with the next tap on Daily.
data = fresh_data(work, "c")
g = Game(zellora, data, 9, config)
g.run("frames 5", "tap Daily", "settle")
left = play(g, 3)[-1]
g.run("tap ShowPause", "tap HomeBtn", "tap Daily", "settle")
d = g.dump()
check(d["daily"]["active"] and not d["shown"]["Home"] and d["board"] == left["board"] and d["score"] == left["score"],
      "Daily from the home screen goes back to the daily game in progress")
left = play(g, 2, d)[-1]
check(g.close() == 0, "the game ends cleanly")
g = Game(zellora, data, 10, config)
g.run("frames 5", "tap Daily", "settle")
d = g.dump()
check(d["daily"]["active"] and d["board"] == left["board"] and d["score"] == left["score"] and
      [p["cells"] for p in d["tray"]] == [p["cells"] for p in left["tray"]],
      "the next launch's Daily continues the kept daily game")
check(g.close() == 0, "the game ends cleanly")

# A long game's save is larger than the game's other posts: the service reads it and judges
# the replay (this one's placements do not fit: refused as a game, not for its size), and
# only a body over the daily limit is refused for its size.
import hashlib, urllib.error, urllib.parse
def save_status(replay):
    keys = "e2eKey7" + "e2ePv6" + "5e0c1a7d9b3f4e2a8c6d0b19"
    sign = hashlib.md5((keys + day + "Longgame" + replay).encode("ascii", "replace")).hexdigest()
    body = urllib.parse.urlencode({"day": day, "name": "Longgame", "replay": replay, "sign": sign}).encode()
    try:
        with urllib.request.urlopen(urllib.request.Request(os.environ["SERVICE_URL"] + "/daily/save", body)) as r:
            return r.status
    except urllib.error.HTTPError as e:
        return e.code
seed = text.split("seed ", 1)[1].split()[0] if replays else "0"
long_replay = "seed %s 0\ntap Play\n" % seed + "wait 0.50\nplace 1 7 0\n" * 900
check(save_status(long_replay) == 422, "a 20 KB save is read and its replay judged")
check(save_status(long_replay * 30) == 413, "a save over 512 KiB is refused for its size")

# Offline: dealt while the service runs, lost after it stopped.
data = fresh_data(work, "b")
g = Game(zellora, data, 8, config)
g.run("frames 5", "tap Daily", "settle")
d = g.dump()
check(d["daily"]["active"], "the second player's daily game is dealt")
# Stopped for good: a stopping service still answers on connections it holds open, so the
# process itself must be gone (only its exit status left for the shell).
pid = int(os.environ["SERVICE_PID"])
os.kill(pid, signal.SIGTERM)
while True:
    try:
        state = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()[0]
    except OSError:
        break
    if state in ("Z", "X"):
        break
    time.sleep(0.05)
# No service: a new daily game cannot be dealt, and the control says why.
n = Game(zellora, fresh_data(work, "d"), 11, config)
n.run("frames 5", "tap Daily", "settle")
nd = n.dump()
check(not nd["daily"]["active"] and nd["shown"]["Home"] and nd["notice"] == "The daily challenge needs the leaderboard",
      "without the service Daily says it needs the leaderboard: %s" % nd["notice"])
check(n.close() == 0, "the game ends cleanly")
lost = play(g, 400, d)[-1]
g.run("wait 2.1", "settle")
d = g.dump()
check(d["daily"]["pending"] == 1 and d["daily"]["saved"] is None, "the game lost offline waits to be sent: %s" % d["daily"])
check(g.close() == 0, "the game ends cleanly")
pending = glob.glob(os.path.join(data, "daily", "pending-*.txt"))
check(len(pending) == 1, "it is kept in the data folder: %s" % pending)
with open(os.path.join(work, "offline.json"), "w") as f:
    json.dump({"score": lost["score"], "day": d["daily"]["day"]}, f)
check.finish("daily, while the service runs and when it stops")
PY

# The service back on its address: the next launch sends the waiting game.
wait "$service" 2>/dev/null || true
start_service "$port"
python3 - "$ZELLORA" "$SRC" "$WORK" <<'PY'
import glob, json, os, sys, urllib.request
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from bot import Checks, Game
zellora, work = sys.argv[1], sys.argv[3]
check = Checks()
offline = json.load(open(os.path.join(work, "offline.json")))
data = os.path.join(work, "b")
g = Game(zellora, data, 8, ["--config", os.path.join(work, "zellora.config.json")])
g.run("frames 5", "settle")
d = g.dump()
saved = d["daily"]["saved"]
check(d["daily"]["pending"] == 0 and saved and saved["score"] == offline["score"] and saved["day"] == offline["day"],
      "the waiting game is sent at launch and ranked with its score: %s" % d["daily"])
check(g.close() == 0, "the game ends cleanly")
check(not glob.glob(os.path.join(data, "daily", "pending-*.txt")), "nothing waits in the data folder any more")
with urllib.request.urlopen("%s/daily/board?day=%s&name=Player" % (os.environ["SERVICE_URL"], offline["day"])) as r:
    board = json.load(r)
check(board["checked"] and any(row["score"] == offline["score"] for row in board["rows"]), "the service's table has it: %s" % board)
check.finish("daily, when the service is back")
PY
