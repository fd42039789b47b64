#!/usr/bin/env bash
# The replay checker agrees with the played game: every replay a bot-played launch writes
# (the first game after the tutorial, then games started with Play again) is answered by
# --verify with the score and board the game ended with, as --replay plays it; a replay
# with a generator state no launch reaches is refused at once by --verify, --replay and a
# kept game's Continue alike.
source "$(dirname "$0")/lib.bash"
python3 - "$ZELLORA" "$SRC" "$WORK" <<'PY'
import glob, json, os, subprocess, sys, time
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from bot import Checks, Game, fresh_data, play
zellora, work = sys.argv[1], sys.argv[3]
check = Checks()

def run(*args):
    started = time.monotonic()
    out = subprocess.run([zellora, *args], capture_output=True, text=True, timeout=60)
    return out.returncode, out.stdout, out.stderr, time.monotonic() - started

# A first launch: the tutorial's three steps, then three main games in the same launch.
data = os.path.join(work, "first-launch")
os.makedirs(data)
g = Game(zellora, data, 11)
g.run("frames 5", "tap Play", "place 1 3 3", "wait 1.2", "place 1 4 4", "wait 1.2", "place 1 4 3", "wait 2.2")
ends = []
for n in range(3):
    game = play(g, 400)
    ends.append(game[-1])
    g.run("wait 3", "tap CloseAd", "frames 3", "tap GameManager.Replay")
g.close()
replays = sorted(glob.glob(os.path.join(data, "replays", "*.txt")))
check(len(replays) == 3, "three replays written: %d" % len(replays))
check("\nstart 550 3 " in open(replays[0]).read(), "the first game says it starts where the tutorial left off")
for path, end in zip(replays, ends):
    status, out, err, _ = run("--verify", path)
    check(status == 0, "%s verifies: %s" % (os.path.basename(path), err.strip()))
    if status != 0:
        continue
    v = json.loads(out)
    status, out, err, _ = run("--headless", "--replay", path)
    r = json.loads(out.splitlines()[-1])
    check(v["score"] == r["score"] == end["score"], "%s: --verify %d, --replay %d, the game %d" %
          (os.path.basename(path), v["score"], r["score"], end["score"]))
    check(v["board"] == r["board"] == end["board"], "%s: the boards agree" % os.path.basename(path))
    check(v["over"], "%s: the game reached its end" % os.path.basename(path))
    check(v["placements"] == open(path).read().count("\nplace "), "%s: every placement counted" % os.path.basename(path))

# A hostile replay: three lines whose generator state would take an hour to restore.
hostile = os.path.join(work, "hostile.txt")
with open(hostile, "w") as f:
    f.write("frames 5\nseed 1 1099511627776\ntap Play\n")
for args in (("--verify", hostile), ("--headless", "--replay", hostile)):
    status, out, err, seconds = run(*args)
    check(status == 2 and "line 2" in err and seconds < 10, "%s refuses it at once: %d %r %.1fs" % (args[0], status, err, seconds))

# The same state kept as a game to continue: dropped with a line instead of hanging.
kept = fresh_data(work, "kept")
g = Game(zellora, kept, 4)
g.run("frames 5", "tap Play")
play(g, 3)
g.close()
prefs_path = os.path.join(kept, "prefs.json")
prefs = json.load(open(prefs_path))
game = json.loads(prefs["zellora_game"])
game["random"]["draws"] = 1 << 40
prefs["zellora_game"] = json.dumps(game)
json.dump(prefs, open(prefs_path, "w"))
started = time.monotonic()
out = subprocess.run([zellora, "--headless", "--data-dir", kept, "--script", "-"], input="frames 5\ndump\n",
                     capture_output=True, text=True, timeout=60)
d = json.loads(out.stdout.splitlines()[-1])
check(not d["shown"]["Continue"] and time.monotonic() - started < 10, "a kept game with that state is not offered")

check.finish("verify: %d replays, scores %s" % (len(replays), [e["score"] for e in ends]))
PY
