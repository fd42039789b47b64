#!/usr/bin/env bash
# Every main game is kept as a replay: played through headless it reproduces the game's
# final score, also for a game continued after the app was closed half way; a replay
# that sets up pieces or cells is refused; only the newest 100 replays are kept.
source "$(dirname "$0")/lib.bash"
python3 - "$ZELLORA" "$SRC" "$WORK" <<'PY'
import glob, json, os, subprocess, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from bot import Checks, Game, fresh_data, play
zellora, work = sys.argv[1], sys.argv[3]
check = Checks()
fresh = lambda name: fresh_data(work, name)

def replay(path):
    out = subprocess.run([zellora, "--headless", "--replay", path], capture_output=True, text=True, timeout=120)
    lines = [l for l in out.stdout.splitlines() if l.strip()]
    return out.returncode, lines, out.stderr

# A game played to its end, beside 100 older replays: the oldest one goes.
a_dir = fresh("a")
for n in range(1, 101):
    with open(os.path.join(a_dir, "replays", "%06d-20260101-000000.txt" % n), "w") as f:
        f.write("# Zellora replay 1\n")
a = Game(zellora, a_dir, 21)
a.run("frames 5", "tap Play")
game = play(a, 400)
a.close()
names = sorted(os.listdir(os.path.join(a_dir, "replays")))
check(len(names) == 100 and names[0].startswith("000002-") and names[-1].startswith("000101-"),
      "the newest 100 replays are kept: %s ... %s (%d)" % (names[0], names[-1], len(names)))
status, lines, err = replay(os.path.join(a_dir, "replays", names[-1]))
check(status == 0 and len(lines) == 1, "one dump line (status %d, %d lines, %s)" % (status, len(lines), err))
d = json.loads(lines[-1])
check(d["score"] == game[-1]["score"] and d["board"] == game[-1]["board"], "the replay ends as the game did (%d vs %d)" % (d["score"], game[-1]["score"]))
check(d["shown"]["Ranking"], "the replayed game is lost too")

# A game left half way, continued on the next launch: its replay holds both parts.
b_dir = fresh("b")
b = Game(zellora, b_dir, 7)
b.run("frames 5", "tap Play")
first = play(b, 6)
b.close()
check(first[-1]["resumable"], "the first part left a game to continue")
b = Game(zellora, b_dir, 6)
b.run("frames 5", "tap Continue")
rest = play(b, 400)
b.close()
[path] = glob.glob(os.path.join(b_dir, "replays", "*.txt"))
text = open(path).read()
check(text.count("\nplace ") == len(first) + len(rest), "every placement of both parts is in the replay")
status, lines, err = replay(path)
check(status == 0 and json.loads(lines[-1])["score"] == rest[-1]["score"], "the continued game's replay reproduces its score")

# A replay is only a played game: a line that sets up pieces is refused, naming the line.
forged = os.path.join(work, "forged.txt")
with open(forged, "w") as f:
    f.write(text.replace("tap Play\n", "tap Play\nshape 1 1\n", 1))
status, lines, err = replay(forged)
check(status == 2 and not lines and "shape" in err and "line" in err, "a forged replay is refused: %r" % err)

check.finish("replay: %d + %d moves" % (len(first), len(rest)))
PY
