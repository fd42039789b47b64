#!/usr/bin/env bash
# CI check of the Debian packages (tools/package.sh), as a user would meet them: lintian finds
# no error, the desktop entry and the AppStream metainfo validate, both packages install with
# apt-get, the installed game (not the build tree) plays a scripted game headless from / and
# takes a window screenshot under Xvfb, the installed service starts from its systemd unit's
# command line with the example settings and answers signed requests, and both packages
# remove cleanly, leaving the players' and the service's data. Needs root (apt-get, dpkg).
# Usage: tools/check_packages.sh [BUILD_DIR]  (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
dir=${1:-build}
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
python=python3
if ! python3 -c 'import PIL' 2>/dev/null && [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; fi

tools/package.sh "$dir" >/dev/null
game_deb=$(ls "$dir"/packages/zellora_*.deb)
service_deb=$(ls "$dir"/packages/zellora-leaderboard_*.deb)
work=$(mktemp -d)
service=""
cleanup() {
  [ -z "$service" ] || kill "$service" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check_packages: $*" >&2; exit 1; }

echo "== lintian"
# Every warning left is explained in docs/packaging.md; an error fails.
lintian --fail-on error "$game_deb" "$service_deb" >"$work/lintian.txt" 2>&1 || lintian_failed=1
grep -v 'running with root privileges' "$work/lintian.txt" || true
[ -z "${lintian_failed:-}" ] || fail "lintian reports an error"

echo "== desktop entry and metainfo, as packed"
dpkg-deb -x "$game_deb" "$work/game"
desktop-file-validate "$work/game/usr/share/applications/com.zellora.blocks.desktop"
appstreamcli validate --no-net "$work/game/usr/share/metainfo/com.zellora.blocks.metainfo.xml"

echo "== install"
# Remove an earlier install first, so this run checks this build's packages from scratch.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q zellora zellora-leaderboard >/dev/null 2>&1 || true
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "$(realpath "$game_deb")" "$(realpath "$service_deb")" >/dev/null
[ -x /usr/games/zellora ] && [ -x /usr/bin/zellora-leaderboard ] || fail "the programs are not installed"

echo "== the installed game, headless, from /"
mkdir -p "$work/data/replays"
printf '{"HighScore": 1}\n' > "$work/data/prefs.json"
(cd / && "$python" - /usr/games/zellora "$work/data" "$repo/tests/e2e" <<'PY')
import sys
sys.path.insert(0, sys.argv[3])
from bot import Game, play
game = Game(sys.argv[1], sys.argv[2], 5)
game.run("frames 5", "tap Play")
dumps = play(game, 200)
game.close()
last = dumps[-1]
assert len(dumps) >= 3, "only %d placements" % len(dumps)
assert last["score"] > 0 and last["shown"].get("NoSpace"), "the game did not end with points: %r" % last["score"]
assert not [l for l in last["log"] if l["level"] == "error"], last["log"]
print("played %d placements to %d points, game over" % (len(dumps), last["score"]))
PY
grep -q '"HighScore"' "$work/data/prefs.json" || fail "the best score was not kept in the data folder"

echo "== the installed game's window under Xvfb, from /"
mkdir -p "$work/window"
printf '{"HighScore": 12}\n' > "$work/window/prefs.json"
printf 'frames 5\ntap Play\nframes 20\n' > "$work/shot.txt"
(cd / && xvfb-run -a env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
  /usr/games/zellora --data-dir "$work/window" --seed 3 --script "$work/shot.txt" --frames 3 \
  --screenshot "$work/shot.png")
cp "$work/shot.png" "$dir/packages/installed-game.png"
"$python" - "$work/shot.png" <<'PY'
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
colours = len(set(img.resize((108, 192)).getdata()))
assert img.size[0] >= 300 and colours > 20, "a blank window: %r, %d colours" % (img.size, colours)
print("screenshot %dx%d, %d colours" % (img.size + (colours,)))
PY

echo "== the installed service, from its unit's command line"
unit=/lib/systemd/system/zellora-leaderboard.service
systemd-analyze verify "$unit" 2>&1 | grep -v "man zellora-leaderboard" || true
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
[ -n "$exec_start" ] || fail "no ExecStart in $unit"
# What systemd gives the service: its credentials (%d: the settings, and here a development
# certificate where an administrator puts the real one) and its state folder (%S), owned by
# an unprivileged user.
mkdir -p "$work/credentials" "$work/state/zellora-leaderboard"
$SUDO cp /etc/zellora/zellora.config.json "$work/credentials/"
# The example's constants are placeholders the service refuses; an operator puts the game's
# own in, as here (made up for this check).
"$python" - "$work/credentials/zellora.config.json" <<'PY'
import json, secrets, string, sys
path = sys.argv[1]
doc = json.load(open(path))
ascii_ = string.ascii_letters + string.digits
doc["leaderboard"].update(gameId=secrets.token_hex(12), secretKey="".join(secrets.choice(ascii_) for _ in range(7)),
                          privateKey="".join(secrets.choice(ascii_) for _ in range(6)))
json.dump(doc, open(path, "w"))
PY
tools/make_dev_certs.sh "$work/certs" >/dev/null
cp "$work/certs/server.pem" "$work/certs/server-key.pem" "$work/credentials/"
$SUDO chown -R nobody "$work/credentials" "$work/state"
chmod 755 "$work"
command_line=${exec_start//%d/$work/credentials}
command_line=${command_line//%S/$work/state}
# This machine may already serve the unit's port: then any free one, the rest unchanged.
if (exec 3<>/dev/tcp/127.0.0.1/47615) 2>/dev/null; then command_line=${command_line/:47615 /:0 }; fi
read -r -a argv <<<"$command_line"
$SUDO setpriv --reuid=nobody --regid=nogroup --clear-groups "${argv[@]}" >"$work/service.out" 2>"$work/service.err" &
service=$!
url=""
for _ in $(seq 100); do
  url=$(sed -n 's/^listening on //p' "$work/service.out")
  [ -n "$url" ] && break
  kill -0 "$service" 2>/dev/null || { cat "$work/service.err" >&2; fail "the service did not start"; }
  sleep 0.1
done
[ -n "$url" ] || fail "the service did not say where it listens"
port=${url##*:}
"$python" - "https://127.0.0.1:$port" "$work/credentials/zellora.config.json" "$work/certs/ca.pem" <<'PY'
import datetime, hashlib, json, ssl, sys, urllib.error, urllib.parse, urllib.request
url, settings = sys.argv[1], json.load(open(sys.argv[2]))["leaderboard"]
tls = ssl.create_default_context(cafile=sys.argv[3])
keys = settings["secretKey"] + settings["privateKey"] + settings["gameId"]
def post(path, fields, signed):
    fields = dict(fields, signature=hashlib.md5((keys + "".join(fields[k] for k in signed)).encode()).hexdigest())
    body = urllib.parse.urlencode(fields).encode()
    try:
        with urllib.request.urlopen(urllib.request.Request(url + path, body), timeout=10, context=tls) as r:
            return r.status, json.loads(r.read())
    except urllib.error.HTTPError as e:
        return e.code, e.read().decode(errors="replace")
score = dict(game_id=settings["gameId"], player_id="0", player_name="Packager", key1="", key2="", key3="",
             point1="321", point2="0", point3="0")
status, saved = post("/point/save2", score, ["player_id", "player_name", "key1", "key2", "key3",
                                             "point1", "point2", "point3"])
assert status == 200 and saved == {"saved": True}, (status, saved)
# The all-time window as the game asks for it: 1000 days back to tomorrow, on this machine's date.
today = datetime.date.today()
day = lambda d: "%d-%d-%d" % (d.year, d.month, d.day)
window = dict(start_time=day(today - datetime.timedelta(days=1000)), end_time=day(today + datetime.timedelta(days=1)),
              game_id=settings["gameId"])
status, table = post("/point/get2", window, ["start_time", "end_time"])
assert status == 200 and [(r["player_name"], r["point1"]) for r in table["point_top"]] == [("Packager", 321)], table
print("signed save2 and get2 answered over HTTPS:", table["point_top"])
PY
$SUDO kill -TERM "$service"; wait "$service" || fail "the service did not stop cleanly on SIGTERM"; service=""
[ -s "$work/state/zellora-leaderboard/scores.db" ] || fail "no score database in the state folder"

echo "== remove"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q zellora zellora-leaderboard >/dev/null
for f in /usr/games/zellora /usr/bin/zellora-leaderboard /usr/share/games/zellora /lib/systemd/system/zellora-leaderboard.service \
  /usr/share/applications/com.zellora.blocks.desktop; do
  [ ! -e "$f" ] || fail "$f is left after removal"
done
[ -f /etc/zellora/zellora.config.json ] || fail "removal took the service's settings (a conffile, kept until purge)"
[ -f "$work/data/prefs.json" ] || fail "removal took the player's data"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q zellora-leaderboard >/dev/null
[ ! -e /etc/zellora ] || fail "/etc/zellora is left after purge"
echo "check_packages: both packages built, checked, installed, ran and removed"
