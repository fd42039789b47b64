#!/usr/bin/env bash
# A main game left after a few placements (the process killed at once) continues on the
# next launch: the same pieces come next and the same score is reached as without the
# interruption, also when the crash left the moves file one placement ahead of the store or
# its last line cut short, and for a game kept by the earlier version (moves in the store);
# its replay holds every placement. A lost game clears the kept game; a damaged kept game
# or one whose moves file lost a counted placement offers Play only.
source "$(dirname "$0")/lib.bash"
python3 - "$ZELLORA" "$SRC" "$WORK" <<'PY'
import glob, json, os, subprocess, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from bot import Checks, Game, fresh_data, play
zellora, work = sys.argv[1], sys.argv[3]
check = Checks()
fresh = lambda name: fresh_data(work, name)

def view(d):
    return (d["score"], d["board"], [(p["cells"], p["colour"], p["waiting"]) for p in d["tray"]], d["totalCombo"], d["normal"])

# The whole game without interruption.
a = Game(zellora, fresh("a"), 7)
a.run("frames 5", "tap Play")
whole = play(a, 400)
last = whole[-1]
check(last["shown"]["NoSpace"] and last["resumable"] is False, "a lost game leaves nothing to continue")
check(last["stats"]["gamesPlayed"] == 1 and last["stats"]["best"] == last["score"], "the lost game is counted")
a.close()
check(len(whole) > 12, "the steady player makes more than 12 moves (made %d)" % len(whole))

# The same game killed right after its sixth placement, then continued.
b_dir = fresh("b")
b = Game(zellora, b_dir, 7)
b.run("frames 5", "tap Play")
part = play(b, 6)
check(part[-1]["resumable"] is True, "a game in progress can be continued")
b.kill()
b = Game(zellora, b_dir, 12345)  # another seed: the kept generator state must win
b.run("frames 5")
home = b.dump()
check(home["shown"]["Home"] and home["shown"]["Continue"] and home["resumable"], "the home screen offers Continue")
b.run("tap Continue")
d = b.dump()
check(view(d) == view(part[-1]), "Continue brings back board, tray, score and streak exactly")
check(not d["shown"]["Home"], "Continue closes the home screen")
rest = play(b, 400, before=d)
check([view(x) for x in part + rest] == [view(x) for x in whole], "the continued game deals and scores as the whole game")
check(rest[-1]["score"] == last["score"], "same final score %d, got %d" % (last["score"], rest[-1]["score"]))
b.close()

# Killed after the sixth placement, then what a crash can leave in the moves file (one
# line per placement) before the game is continued.
def moves_file(d):
    [path] = glob.glob(os.path.join(d, "replays", "*.moves"))
    return path

def append(text):
    return lambda d: open(moves_file(d), "a").write(text)

def earlier_form(d):
    # The earlier version kept the moves in the store and had no moves file.
    path = moves_file(d)
    moves = [[int(w[0]), int(w[1]), int(w[2]), float(w[3])] for w in (l.split() for l in open(path).read().splitlines()[1:])]
    prefs = json.load(open(os.path.join(d, "prefs.json")))
    g = json.loads(prefs["zellora_game"])
    check(g["replay"]["placements"] == 6 == len(moves), "the store counts the six placements in the moves file")
    g["version"] = 1
    del g["replay"]["placements"]
    g["replay"]["moves"] = moves
    prefs["zellora_game"] = json.dumps(g)
    json.dump(prefs, open(os.path.join(d, "prefs.json"), "w"))
    os.remove(path)

def drop_last_line(d):
    lines = open(moves_file(d)).read().splitlines(True)
    open(moves_file(d), "w").write("".join(lines[:-1]))

crashes = [
    ("a placement the store had not counted yet", append("2 0 0 0.5\n"), True),
    ("a last line torn by a crash", append("3 4"), True),
    ("kept by the earlier version", earlier_form, True),
    ("a counted placement lost", drop_last_line, False),
    ("the moves file gone", lambda d: os.remove(moves_file(d)), False),
]
for what, damage, continues in crashes:
    e_dir = fresh("e-" + what.replace(" ", "-"))
    e = Game(zellora, e_dir, 7)
    e.run("frames 5", "tap Play")
    part = play(e, 6)
    e.kill()
    damage(e_dir)
    e = Game(zellora, e_dir, 12345)
    e.run("frames 5")
    home = e.dump()
    check(home["shown"]["Continue"] == continues, "%s: Continue offered: %s" % (what, home["shown"]["Continue"]))
    if not continues:
        check(any(l["level"] == "error" and l["text"].startswith("kept game:") for l in home["log"]), what + ": the drop is logged")
        e.close()
        continue
    e.run("tap Continue")
    d = e.dump()
    rest = play(e, 400, before=d)
    e.close()
    check(view(d) == view(part[-1]) and [view(x) for x in part + rest] == [view(x) for x in whole],
          what + ": the continued game deals and scores as the whole game")
    replays = glob.glob(os.path.join(e_dir, "replays", "*"))
    check(len(replays) == 1 and replays[0].endswith(".txt"), what + ": the replay is written, the moves file gone: %s" % replays)
    text = open(replays[0]).read()
    check(text.count("\nplace ") == len(part) + len(rest), what + ": every placement is in the replay")
    out = subprocess.run([zellora, "--headless", "--replay", replays[0]], capture_output=True, text=True, timeout=120)
    check(out.returncode == 0 and json.loads(out.stdout.splitlines()[-1])["score"] == last["score"],
          what + ": the replay reproduces the score (%s)" % out.stderr)

# A damaged kept game: an error line, Play only, the best score and settings untouched.
c_dir = fresh("c")
with open(os.path.join(c_dir, "prefs.json"), "w") as f:
    json.dump({"HighScore": 321, "zellora_settings": '{"onSound":false,"onMusic":true,"namePlayer":"Ann"}',
               "zellora_game": '{"version":1,"board":[1,2'}, f)
c = Game(zellora, c_dir, 7)
c.run("frames 5")
d = c.dump()
check(d["shown"]["Home"] and not d["shown"]["Continue"] and d["resumable"] is False, "a damaged kept game offers Play only")
check(any(l["level"] == "error" and l["text"].startswith("kept game:") for l in d["log"]), "the drop is logged")
check(d["prefs"]["HighScore"] == 321 and '"namePlayer":"Ann"' in d["prefs"]["zellora_settings"], "nothing else is lost")
c.run("tap Continue")
check("error" in json.loads(c.proc.stdout.readline()), "no Continue control to tap")
c.close()
with open(os.path.join(c_dir, "prefs.json")) as f:
    check("zellora_game" not in json.load(f), "the damaged kept game is gone from the store")
aside = [n for n in os.listdir(c_dir) if n.startswith("prefs.json.damaged")]
check(len(aside) == 1 and "zellora_game" in open(os.path.join(c_dir, aside[0])).read(), "the store as it was is kept aside")

check.finish("resume: %d moves, final score %d" % (len(whole), last["score"]))
PY
