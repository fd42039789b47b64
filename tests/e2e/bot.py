"""A steady player for the scripted runs: drives `zellora --headless --script -` through a
pipe, reads each dump and places the first waiting piece that fits at the first board cell
where it fits (slots in order, rows from the top, columns from the left). The same state
always gets the same move, so two runs of the same game make the same moves."""
import json
import os
import signal
import subprocess
import sys


class Game:
    def __init__(self, zellora, data_dir, seed, extra=()):
        self.proc = subprocess.Popen(
            [zellora, "--headless", "--data-dir", data_dir, "--seed", str(seed), "--script", "-", *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def run(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def dump(self):
        self.run("dump")
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the game ended before its dump")
            d = json.loads(line)
            if "frame" in d:
                return d

    def close(self):
        self.proc.stdin.close()
        return self.proc.wait(timeout=60)

    def kill(self):
        os.kill(self.proc.pid, signal.SIGKILL)
        self.proc.wait(timeout=60)


def squares(cells):
    return [(r, c) for r, row in enumerate(cells) for c, ch in enumerate(row) if ch == "1"]


def next_move(d):
    """(slot, row, col) of the first fit, or None when nothing fits."""
    free = [cell is None for cell in d["board"]]
    for slot, piece in enumerate(d["tray"], start=1):
        if not piece["waiting"]:
            continue
        shape = squares(piece["cells"])
        for row in range(7, -1, -1):
            for col in range(8):
                cells = [(row - r, col + c) for r, c in shape]
                if all(0 <= br < 8 and 0 <= bc < 8 and free[br * 8 + bc] for br, bc in cells):
                    return slot, row, col
    return None


def play(game, placements, before=None):
    """Makes up to `placements` moves; answers the dump after each move."""
    dumps = []
    d = before or game.dump()
    for _ in range(placements):
        move = next_move(d)
        if move is None:
            break
        game.run("place %d %d %d" % move)
        d = game.dump()
        dumps.append(d)
    return dumps


def fresh_data(work, name):
    """A data folder whose best score of 1 opens the main game, not the tutorial."""
    path = os.path.join(work, name)
    os.makedirs(os.path.join(path, "replays"))
    with open(os.path.join(path, "prefs.json"), "w") as f:
        f.write('{"HighScore": 1}\n')
    return path


class Checks:
    def __init__(self):
        self.fails = []

    def __call__(self, ok, what):
        if not ok:
            self.fails.append(what)

    def finish(self, summary):
        for f in self.fails:
            print("FAILED:", f, file=sys.stderr)
        print("%s, %d failed" % (summary, len(self.fails)))
        sys.exit(1 if self.fails else 0)
