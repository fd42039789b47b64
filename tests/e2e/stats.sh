#!/usr/bin/env bash
# Statistics after three games played to their end: counted at each game end, kept over
# a relaunch, shown by the panel, and reset only after the panel's confirmation.
source "$(dirname "$0")/lib.bash"
python3 - "$ZELLORA" "$SRC" "$WORK" <<'PY'
import json, os, sys
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "e2e"))
from bot import Checks, Game, fresh_data, play
zellora, work = sys.argv[1], sys.argv[3]
check = Checks()
data = fresh_data(work, "s")

scores, lines, streaks = [], 0, []
for seed in (3, 4, 5):
    g = Game(zellora, data, seed)
    g.run("frames 5", "tap Play")
    moves = play(g, 400)
    end = moves[-1]
    check(end["shown"]["NoSpace"], "game %d is played to its end" % seed)
    scores.append(end["score"])
    lines += sum(d["completedLines"] for d in moves)
    streaks += [d["totalCombo"] for d in moves]
    check(end["stats"]["gamesPlayed"] == len(scores), "each game end is counted at once")
    g.close()

g = Game(zellora, data, 9)
g.run("frames 5")
home = g.dump()
s = home["stats"]
check(s["gamesPlayed"] == 3 and s["last"] == scores, "three games, their scores in order: %s vs %s" % (s["last"], scores))
check(s["best"] == max(scores) and s["average"] == sum(scores) // 3, "best %d and average %d" % (s["best"], s["average"]))
check(s["linesCleared"] == lines, "lines cleared %d, counted %d" % (s["linesCleared"], lines))
check(s["longestStreak"] >= max(streaks) >= 1, "longest streak %d" % s["longestStreak"])
check(s["reached1000"] == round(100 * sum(x >= 1000 for x in scores) / 3), "share of games reaching 1 000")
check(not home["shown"]["Continue"], "nothing to continue after lost games")

g.run("tap ShowStats")
d = g.dump()
check(d["shown"]["Statistics"], "the home screen's Stats opens the panel")
g.run("tap ResetStats", "tap CancelReset")
check(g.dump()["stats"]["gamesPlayed"] == 3, "No keeps the statistics")
g.run("tap ResetStats", "tap ConfirmReset")
d = g.dump()
check(d["stats"]["gamesPlayed"] == 0 and d["stats"]["last"] == [] and d["shown"]["Statistics"], "Yes resets them")
g.run("tap CloseStats")
check(not g.dump()["shown"]["Statistics"], "the panel closes")
g.close()
with open(os.path.join(data, "prefs.json")) as f:
    check("zellora_stats" not in json.load(f), "the reset reaches the store")
check.finish("stats: scores %s" % scores)
PY
