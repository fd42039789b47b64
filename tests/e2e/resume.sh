#!/usr/bin/env bash
# A main game left after a few placements (the process killed at once) continues on the
# next launch: the same pieces come next and the same score is reached as without the
# interruption. A lost game clears the kept game; a damaged kept game offers Play only.
source "$(dirname "$0")/lib.bash"
python3 - "$ZELLORA" "$SRC" "$WORK" <<'PY'
import json, os, sys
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
