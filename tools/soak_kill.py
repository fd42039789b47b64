#!/usr/bin/env python3
"""Kill soak for the best score: plays headless games on one data folder, kills the game
with SIGKILL at random moments after new best scores, and checks that the stored best is
never lower than the best shown at the last game end (nor than the first new best of the
game in play), and never higher than any best the game showed.

  tools/soak_kill.py --zellora build/zellora [--rounds 30] [--seconds 60] [--seed N]
  tools/soak_kill.py --zellora build/zellora --endings   # each quit signal and kill once

--endings checks the fixed cases instead: SIGTERM, SIGINT and SIGHUP while a rising best
waits for its write (a graceful quit: exit status 128 + signal, the best on disk), and
SIGKILL just after the first new best of a game and just after a game end.
With --window (and a display, e.g. under Xvfb) the window is killed too, after a game
played to its end from a script.
"""
import argparse
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time


# The headless game driven over a pipe, shared with the scripted end-to-end runs.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import bot  # noqa: E402


class Game(bot.Game):
    def send(self, line):
        self.run(line)

    def kill(self, sig=signal.SIGKILL):
        self.proc.send_signal(sig)
        return self.proc.wait(timeout=30)


def stored_best(data):
    try:
        with open(os.path.join(data, "prefs.json"), encoding="utf-8") as f:
            return json.load(f).get("HighScore", 0)
    except FileNotFoundError:
        return 0


def fitting_move(d):
    """A (slot, row, col) where a waiting piece fits on the board, or None."""
    board = d["board"]
    moves = []
    for slot, t in enumerate(d["tray"], start=1):
        if not t["waiting"]:
            continue
        squares = [(i, j) for i, r in enumerate(t["cells"]) for j, ch in enumerate(r) if ch == "1"]
        for row in range(8):
            for col in range(8):
                if all(0 <= row - i < 8 and 0 <= col + j < 8 and board[8 * (row - i) + col + j] is None
                       for i, j in squares):
                    moves.append((slot, row, col))
    return random.choice(moves) if moves else None


def start_main_game(zellora, data, seed):
    g = Game(zellora, data, seed)
    g.send("frames 3")
    g.send("tap Play")
    d = g.dump()
    if d["area"] != "main":
        raise RuntimeError("expected the main game (a best score of at least 1 on disk)")
    return g, d


def play_move(g, d):
    move = fitting_move(d)
    if move is None:
        return None
    g.send("place %d %d %d" % move)
    return g.dump()


def fail(msg):
    print("FAILED: " + msg, file=sys.stderr)
    sys.exit(1)


def fresh_best(data):
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "prefs.json"), "w") as f:
        f.write('{"HighScore": 1}\n')


def endings(zellora, work):
    data = os.path.join(work, "endings")
    # A quit signal while a rising best waits for its write.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        fresh_best(data)
        g, d = start_main_game(zellora, data, 11)
        start = d["bestScore"]
        while d["bestScore"] < start + 20:  # several rises in one game, the later ones wait
            d = play_move(g, d)
            if d is None:
                fail("the game ended before the best rose")
        status = g.kill(sig)
        if status != 128 + sig:
            fail("%s: exit status %s, expected %d" % (sig.name, status, 128 + sig))
        if stored_best(data) != d["bestScore"]:
            fail("%s: stored best %s, shown %s" % (sig.name, stored_best(data), d["bestScore"]))
    # SIGKILL just after the first new best of a game, and just after a game's end.
    fresh_best(data)
    g, d = start_main_game(zellora, data, 12)
    start = d["bestScore"]
    while d["bestScore"] == start:
        d = play_move(g, d)
    g.kill()
    if stored_best(data) != d["bestScore"]:
        fail("kill after the first new best: stored %s, shown %s" % (stored_best(data), d["bestScore"]))
    fresh_best(data)
    g, d = start_main_game(zellora, data, 13)
    while not d["shown"]["NoSpace"]:
        d = play_move(g, d) or d
    g.kill()
    if stored_best(data) != d["bestScore"]:
        fail("kill after the game end: stored %s, shown %s" % (stored_best(data), d["bestScore"]))
    print("endings: SIGTERM, SIGINT, SIGHUP and SIGKILL keep the best score")


def soak(zellora, work, rounds, seconds, window):
    data = os.path.join(work, "soak")
    fresh_best(data)
    floor = 1  # the stored best may never be lower than this
    ceiling = 1  # nor higher than any best the game showed
    deadline = time.monotonic() + seconds
    done = 0
    while done < rounds and time.monotonic() < deadline:
        g, d = start_main_game(zellora, data, random.randrange(1 << 30))
        if d["bestScore"] < floor:
            fail("round %d: the game started with best %s, below %s" % (done, d["bestScore"], floor))
        beaten_at = None
        kill_after = random.randrange(0, 12)  # placements after a new best before the kill
        while True:
            before = d["bestScore"]
            nxt = play_move(g, d)
            if nxt is None:
                break
            d = nxt
            ceiling = max(ceiling, d["bestScore"])
            if d["bestScore"] > before and beaten_at is None:
                beaten_at = d["bestScore"]  # the first new best of a game is on disk at once
                floor = max(floor, beaten_at)
            if d["shown"]["NoSpace"]:
                floor = max(floor, d["bestScore"])
                break
            if beaten_at is not None:
                kill_after -= 1
                if kill_after < 0:
                    break
        if random.random() < 0.5:
            g.send("frames %d" % random.randrange(1, 400))  # die somewhere inside a frame run
            time.sleep(random.random() * 0.05)
        g.kill()
        got = stored_best(data)
        if got < floor or got > ceiling:
            fail("round %d: stored best %s, expected between %s and %s" % (done, got, floor, ceiling))
        done += 1
    if window:
        window_round(zellora, work, data)
    print("soak: %d rounds killed, stored best never below the last game end (%d)" % (done, floor))


def window_round(zellora, work, data):
    """Plays a game to its end in the window from a script (the moves of a headless game
    with a dump after each), kills it just after the game end and checks."""
    fresh_best(data)
    g, d = start_main_game(zellora, data, 5)
    lines = ["frames 3", "tap Play"]
    while not d["shown"]["NoSpace"]:
        lines += ["place %d %d %d" % fitting_move(d), "dump"]
        g.send(lines[-2])
        d = g.dump()
    g.kill()
    fresh_best(data)
    script = os.path.join(work, "window.txt")
    with open(script, "w") as f:
        # The moves a player would make again and again on a board with no space left.
        f.write("\n".join(lines + ["place 1 0 0", "dump"] * 20 + ["frames 100000"]) + "\n")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    p = subprocess.Popen([zellora, "--data-dir", data, "--seed", "5", "--script", script],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
    ended = None
    deadline = time.monotonic() + 60
    while ended is None and time.monotonic() < deadline:
        if not select.select([p.stdout], [], [], 1)[0]:
            continue
        line = p.stdout.readline()
        if not line:
            break
        x = json.loads(line)
        if "frame" in x and x["shown"]["NoSpace"]:
            ended = x
    time.sleep(random.random() * 0.2)
    p.kill()
    p.wait()
    if ended is None:
        fail("window: the scripted game never ended")
    if stored_best(data) != ended["bestScore"]:
        fail("window: stored best %s, shown at the game end %s" % (stored_best(data), ended["bestScore"]))
    print("window: killed after a game end, best %d kept" % ended["bestScore"])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--zellora", required=True)
    ap.add_argument("--rounds", type=int, default=30)
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--endings", action="store_true")
    ap.add_argument("--window", action="store_true")
    a = ap.parse_args()
    random.seed(a.seed)
    work = tempfile.mkdtemp(prefix="zellora-soak-")
    try:
        if a.endings:
            endings(os.path.abspath(a.zellora), work)
        else:
            soak(os.path.abspath(a.zellora), work, a.rounds, a.seconds, a.window)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
