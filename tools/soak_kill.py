#!/usr/bin/env python3
"""Kill soak for the best score: plays headless games on one data folder, kills the game
with SIGKILL at random moments after new best scores, and checks that the stored best is
never lower than the best shown at the last game end (nor than the first new best of the
game in play), and never higher than any best the game showed.

  tools/soak_kill.py --zellora build/zellora [--rounds 30] [--seconds 60] [--seed N]
  tools/soak_kill.py --zellora build/zellora --endings   # each quit signal and kill once
  tools/soak_kill.py --zellora build/zellora --faults [--points N]

--endings checks the fixed cases instead: SIGTERM, SIGINT and SIGHUP while a rising best
waits for its write (a graceful quit: exit status 128 + signal, the best on disk), and
SIGKILL just after the first new best of a game and just after a game end.
With --window (and a display, e.g. under Xvfb) the window is killed too, after a game
played to its end from a script.

--faults checks what a finished game keeps (the kept game, its moves, its replay and the
statistics) against the file system failing under it, with strace's fault injection:
- a kill at every file system call of a scripted game's first placement and of its end;
  after each, the next launch must show either the game exactly as it was before that
  placement (Continue gives the same board, score and tray) or the placement done (the
  end: the game counted once in the statistics with one replay that plays back to the same
  score and board), never a mix; and no moves file that no game uses;
- ENOSPC at each write and flush of a whole game (one call, and a run of 12 calls: a disk
  full for a few placements that frees up): the player is shown the notice, and the game
  must be counted with its whole replay;
- two copies of the game playing at once on one data folder: every game counted once,
  every replay there and distinct, the best the best of both;
- a pipe, /dev/zero and a 100 MB file as each file the game reads: refused at once (exit 2
  for the settings, the catalogue and a replay given on the command line; an error line
  for the store, the moves file and a replay in the folder), never a hang or a memory burst;
- a loopback leaderboard answering an endless body, and one answering 200 MB: the request
  fails at the reply limit or the time limit and the game stays small.
With --window the window, whose writes go to a thread of their own, is killed at each of
its flushes, renames and removals of a whole game too. --points N samples N kill points
and N injected failures of each kind, spread evenly (CI's time box); without it every
point is tried.
"""
import argparse
import glob
import http.server
import json
import re
import resource
import socketserver
import threading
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
    if d["shown"].get("NewGameAsk"):  # the last round's game was kept: start anew
        g.send("tap StartAnew")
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



# ---- --faults -------------------------------------------------------------------------

FILE_CALLS = ["openat", "write", "fsync", "fdatasync", "rename", "unlink", "ftruncate", "flock", "mkdir", "close"]
WRITE_CALLS = ["write", "fsync", "fdatasync"]
SEED = 3


def run(zellora, data, script_lines, work, strace=None, timeout=120, extra=(), env=None):
    """Runs a headless script on `data` (in `work`, away from any settings file), under
    strace with `strace` options when given; answers (status, stdout lines, stderr)."""
    # From standard input each dump is written as it is made: strace's log is cut there.
    cmd = [zellora, "--headless", "--data-dir", data, "--seed", str(SEED), "--script", "-", *extra]
    if strace is not None:
        cmd = ["strace", "-f", "-qq", *strace, *cmd]
    p = subprocess.run(cmd, cwd=work, capture_output=True, text=True, timeout=timeout, env=env,
                       input="\n".join(script_lines) + "\n")
    return p.returncode, [l for l in p.stdout.splitlines() if l.startswith("{")], p.stderr


def dumps_of(lines):
    return [json.loads(l) for l in lines if '"frame"' in l[:12]]


def record_game(zellora, work):
    """The steady bot's game from a fresh folder: its moves, and the dump before the first
    placement and after each."""
    data = bot.fresh_data(work, "record")
    g = bot.Game(zellora, data, SEED)
    g.run("frames 3", "tap Play")
    d = g.dump()
    moves, dumps = [], [d]
    while not d["shown"]["NoSpace"]:
        move = bot.next_move(d)
        g.run("place %d %d %d" % move)
        d = g.dump()
        moves.append(move)
        dumps.append(d)
    g.close()
    shutil.rmtree(data)
    return moves, dumps


def game_script(moves, upto, marked):
    """The game's first `upto` placements, with a dump before placement `marked` (1-based)
    and one at the end: the marks strace's log is cut at."""
    lines = ["frames 3", "tap Play"]
    for i, m in enumerate(moves[:upto], start=1):
        if i == marked:
            lines.append("dump")
        lines.append("place %d %d %d" % m)
    lines.append("dump")
    return lines


# The ordinals of the calls on the game's own pipes and sockets, by call name, from the last
# trace: a run of injected failures must not take one of them in.
INTERNAL = {}


def calls_between_dumps(log, names):
    """(syscall, its ordinal among calls of that name) for each call between the two
    dumps' writes, dumps and log lines excluded."""
    seen = {}
    marks = 0
    out = []
    for line in log:
        m = re.match(r"^(?:\d+\s+)?(\w+)\((.*)", line)
        if not m or "resumed>" in line:
            continue
        name, rest = m.group(1), m.group(2)
        seen[name] = seen.get(name, 0) + 1
        # With strace -y each descriptor carries what it is: "5</data/prefs.json>".
        fd = re.match(r"(-?\d+)(?:<([^>]*)>)?, (.*)", rest)
        number, what, args = (int(fd.group(1)), fd.group(2) or "", fd.group(3)) if fd else (-1, "", rest)
        to_terminal = name == "write" and number in (1, 2)
        if to_terminal and number == 1 and args.startswith('"{'):
            marks += 1
            if marks == 2:
                break
            continue
        # The game's own pipes and sockets (threads waking each other, the network) are not
        # its files: a disk never fails them.
        internal = what.startswith(("pipe:", "socket:", "anon_inode:"))
        if internal:
            INTERNAL.setdefault(name, set()).add(seen[name])
        if marks == 1 and name in names and not to_terminal and not internal:
            out.append((name, seen[name]))
    return out


def trace_calls(zellora, work, lines, names):
    data = bot.fresh_data(work, "trace")
    log = os.path.join(work, "trace.log")
    run(zellora, data, lines, work, strace=["-o", log, "-y", "-e", "trace=" + ",".join(FILE_CALLS)])
    with open(log) as f:
        calls = calls_between_dumps(f.read().splitlines(), names)
    shutil.rmtree(data)
    return calls


def sample(points, n):
    if not n or len(points) <= n:
        return points
    return [points[(i * len(points)) // n] for i in range(n)]


def files_in(data, pattern):
    return sorted(glob.glob(os.path.join(data, "replays", pattern)))


def stats_on_disk(data):
    with open(os.path.join(data, "prefs.json")) as f:
        prefs = json.load(f)
    return json.loads(prefs["zellora_stats"]) if "zellora_stats" in prefs else {"gamesPlayed": 0, "last": []}


def replay_ends(zellora, path, work):
    p = subprocess.run([zellora, "--headless", "--replay", path], cwd=work, capture_output=True, text=True,
                       timeout=120)
    lines = [l for l in p.stdout.splitlines() if l.startswith("{")]
    return json.loads(lines[-1]) if p.returncode == 0 and lines else None


def same_position(a, b):
    return a["board"] == b["board"] and a["score"] == b["score"] and \
        [(t["cells"], t["waiting"]) for t in a["tray"]] == [(t["cells"], t["waiting"]) for t in b["tray"]]


def what_next_launch_shows(zellora, data, work):
    """'none', ('kept', dump after Continue) or ('finished', stats, final replay dump);
    or a text saying what is wrong."""
    status, lines, err = run(zellora, data, ["frames 3", "dump"], work)
    if status != 0:
        return "the next launch failed (%s): %s" % (status, err.strip()[-300:])
    d = dumps_of(lines)[0]
    moves, txts = files_in(data, "*.moves"), files_in(data, "*.txt")
    stats = stats_on_disk(data)
    if d["resumable"]:
        if txts or stats["gamesPlayed"] or len(moves) != 1:
            return "a kept game beside %d replays, %d games counted, %d moves files" % (
                len(txts), stats["gamesPlayed"], len(moves))
        status, lines, err = run(zellora, data, ["frames 3", "tap Continue", "dump"], work)
        return ("kept", dumps_of(lines)[-1]) if status == 0 else "Continue failed: " + err.strip()[-300:]
    if moves:
        return "a moves file no game uses: %s" % moves
    if not txts and not stats["gamesPlayed"]:
        return "none"
    if len(txts) != 1 or stats["gamesPlayed"] != 1:
        return "%d replays and %d games counted" % (len(txts), stats["gamesPlayed"])
    return ("finished", stats, replay_ends(zellora, txts[0], work))


def check_kill_point(zellora, work, lines, call, before, after, lost):
    data = bot.fresh_data(work, "kill")
    name, k = call
    status, _, err = run(zellora, data, lines, work,
                         strace=["-o", "/dev/null", "-e", "trace=" + name, "-e", "inject=%s:signal=KILL:when=%d" % (name, k)])
    if status != -signal.SIGKILL and status != 128 + signal.SIGKILL:
        shutil.rmtree(data)
        return "not killed at %s #%d (status %s): the run is not the same every time" % (name, k, status)
    shown = what_next_launch_shows(zellora, data, work)
    shutil.rmtree(data)
    if shown == "none" and before is None:
        return None
    if isinstance(shown, tuple) and shown[0] == "kept":
        for want in (before, None if lost else after):
            if want is not None and same_position(shown[1], want):
                return None
        return "the kept game is neither the one before nor after the placement (score %d)" % shown[1]["score"]
    if isinstance(shown, tuple) and shown[0] == "finished" and lost:
        stats, end = shown[1], shown[2]
        if stats["last"] == [after["score"]] and end and end["score"] == after["score"] and end["board"] == after["board"]:
            return None
        return "finished, but counted %s and the replay ends at %s" % (stats["last"], end and end["score"])
    return "after the kill: %s" % (shown,)


def check_finished(zellora, data, work, final):
    shown = what_next_launch_shows(zellora, data, work)
    if not (isinstance(shown, tuple) and shown[0] == "finished"):
        return "the game is not finished: %s" % (shown,)
    stats, end = shown[1], shown[2]
    if stats["last"] != [final["score"]] or not end or end["score"] != final["score"] or end["board"] != final["board"]:
        return "counted %s, the replay ends at %s (the game at %d)" % (stats["last"], end and end["score"], final["score"])
    return None


def kills(zellora, work, moves, dumps, points, fails):
    n = len(moves)
    tried = 0
    for k, what in ((1, "first placement"), (n, "game's end")):
        lines = game_script(moves, k, k)
        calls = sample(trace_calls(zellora, work, lines, FILE_CALLS), points)
        before = dumps[k - 1] if k > 1 else None
        for call in calls:
            why = check_kill_point(zellora, work, lines, call, before, dumps[k], k == n)
            tried += 1
            if why:
                fails.append("kill at %s #%d of the %s: %s" % (call[0], call[1], what, why))
    print("faults: %d kill points at the first placement and the game's end" % tried)


def no_space(zellora, work, moves, dumps, points, fails):
    n = len(moves)
    lines = game_script(moves, n, 1)
    calls = trace_calls(zellora, work, lines, WRITE_CALLS)
    tried = 0
    runs = [(c, "when=%d" % c[1]) for c in sample(calls, points)]
    # A disk full for a few placements that frees up while the game goes on.
    whole = [c for c in calls[:len(calls) // 2] if not INTERNAL.get(c[0], set()) & set(range(c[1], c[1] + 13))]
    runs += [(c, "when=%d..%d" % (c[1], c[1] + 12)) for c in sample(whole, max(2, (points or len(calls)) // 10))]
    for (name, k), when in runs:
        data = bot.fresh_data(work, "full")
        status, out, err = run(zellora, data, lines, work,
                               strace=["-o", "/dev/null", "-e", "trace=" + name, "-e", "inject=%s:error=ENOSPC:%s" % (name, when)])
        why = "the game stopped (%s): %s" % (status, err.strip()[-300:]) if status != 0 else \
            check_finished(zellora, data, work, dumps[n])
        # The player was told while the disk was full.
        told = any(l["text"] == "notice: Could not save your progress" for d in dumps_of(out) for l in d["log"])
        if not why and not told:
            why = "no notice while the disk was full"
        shutil.rmtree(data)
        tried += 1
        if why:
            fails.append("ENOSPC at %s %s: %s" % (name, when, why))
    print("faults: %d runs with ENOSPC injected" % tried)


def two_copies(zellora, work, fails):
    data = bot.fresh_data(work, "two")
    games = [bot.Game(zellora, data, s) for s in (21, 22)]
    state = []
    for g in games:
        g.run("frames 3", "tap Play")
        state.append(g.dump())
    scores = []
    ended = [0, 0]
    while min(ended) < 2:
        for i, g in enumerate(games):
            if ended[i] >= 2:
                continue
            move = bot.next_move(state[i])
            g.run("place %d %d %d" % move)
            d = g.dump()
            if d["shown"]["NoSpace"]:
                scores.append(d["score"])
                ended[i] += 1
                if d["bestScore"] < d["score"]:
                    fails.append("two copies: a best of %d below the copy's own %d" % (d["bestScore"], d["score"]))
                g.run("wait 3", "tap Replay")
                d = g.dump()
            state[i] = d
    for g in games:
        g.close()
    stats = stats_on_disk(data)
    txts = files_in(data, "*.txt")
    ends = sorted(replay_ends(zellora, t, work)["score"] for t in txts)
    with open(os.path.join(data, "prefs.json")) as f:
        best = json.load(f)["HighScore"]
    if stats["gamesPlayed"] != 4 or sorted(stats["last"]) != sorted(scores) or stats["best"] != max(scores):
        fails.append("two copies: statistics %s for the games %s" % (stats, scores))
    if ends != sorted(scores) or files_in(data, "*.moves"):
        fails.append("two copies: replays ending at %s for the games %s, moves files %s" % (
            ends, scores, files_in(data, "*.moves")))
    if best != max(scores):
        fails.append("two copies: best %s for the games %s" % (best, scores))
    shutil.rmtree(data)
    print("faults: two copies on one folder, games %s" % scores)


def bad_inputs(zellora, work, moves, fails):
    fifo = os.path.join(work, "pipe")
    os.mkfifo(fifo)
    big = os.path.join(work, "big")
    with open(big, "wb") as f:
        f.truncate(100 << 20)
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    inputs = {"a pipe": fifo, "/dev/zero": "/dev/zero", "a 100 MB file": big}

    def place(path, target):
        if os.path.lexists(path):
            os.remove(path)
        os.symlink(target, path)

    def timed(what, expect_status, data, lines, extra=(), env=None, log_has=None):
        start = time.monotonic()
        try:
            status, out, err = run(zellora, data, lines, work, timeout=30, extra=extra, env=env)
        except subprocess.TimeoutExpired:
            fails.append("%s: the game hung" % what)
            return
        took = time.monotonic() - start
        if status != expect_status or took > 10:
            fails.append("%s: status %s after %.1f s (expected %d): %s" % (what, status, took, expect_status, err.strip()[-200:]))
        elif expect_status == 2 and len(err.strip().splitlines()) != 1:
            fails.append("%s: not one line: %s" % (what, err.strip()))
        elif log_has and not any(log_has in l["text"] for d in dumps_of(out) for l in d["log"]):
            fails.append("%s: no line saying \"%s\"" % (what, log_has))

    for kind, target in inputs.items():
        data = bot.fresh_data(work, "input")
        timed("settings as " + kind, 2, data, ["dump"], extra=["--config", target])
        timed("a replay as " + kind, 2, data, [], extra=["--replay", target])
        shapes = os.path.join(work, "assets")
        os.makedirs(os.path.join(shapes, "shapes"))
        for entry in os.listdir(assets):
            if entry != "shapes":
                os.symlink(os.path.join(assets, entry), os.path.join(shapes, entry))
        for entry in os.listdir(os.path.join(assets, "shapes")):
            os.symlink(os.path.join(assets, "shapes", entry), os.path.join(shapes, "shapes", entry))
        place(os.path.join(shapes, "shapes", "catalogue.json"), target)
        timed("the catalogue as " + kind, 2, data, ["dump"], env=dict(os.environ, ZELLORA_ASSETS=shapes))
        shutil.rmtree(shapes)
        # A kept game whose moves file is replaced: dropped, with its line.
        run(zellora, data, game_script(moves, 3, 1), work)
        [moves_file] = files_in(data, "*.moves")
        place(moves_file, target)
        place(os.path.join(data, "replays", "000009-20260101-000000.txt"), target)
        timed("the moves file and a replay as " + kind, 0, data, ["frames 3", "dump"], log_has="it is dropped")
        place(os.path.join(data, "prefs.json"), target)
        timed("the store as " + kind, 0, data, ["frames 3", "dump"], log_has="cannot read")
        shutil.rmtree(data)
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
    if peak > 400:
        fails.append("bad inputs: a game grew to %d MB" % peak)
    print("faults: a pipe, /dev/zero and a 100 MB file as each input (largest game %d MB)" % peak)


class GreedyPeer(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    sent = 0

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        endless = self.server.endless
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if endless:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(200 << 20))
        self.end_headers()
        chunk = b" " * 65536
        try:
            for _ in range(200 << 4):
                self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk) if endless else chunk)
                GreedyPeer.sent += len(chunk)
            while endless:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
                GreedyPeer.sent += len(chunk)
        except OSError:
            pass

    def log_message(self, *args):
        pass


def greedy_peers(zellora, work, moves, fails):
    for endless in (True, False):
        server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), GreedyPeer)
        server.daemon_threads = True
        server.endless = endless
        threading.Thread(target=server.serve_forever, daemon=True).start()
        config = os.path.join(work, "greedy.json")
        with open(config, "w") as f:
            json.dump({"leaderboard": {"baseUrl": "http://127.0.0.1:%d" % server.server_address[1],
                                       "gameId": "g", "secretKey": "s", "privateKey": "p", "timeoutSeconds": 3}}, f)
        data = bot.fresh_data(work, "greedy")
        GreedyPeer.sent = 0
        before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        start = time.monotonic()
        status, out, err = run(zellora, data, game_script(moves, len(moves), 1) + ["wait 3", "settle", "dump"], work,
                               timeout=60, extra=["--config", config])
        took = time.monotonic() - start
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
        server.shutdown()
        server.server_close()
        what = "a leaderboard answering %s" % ("an endless body" if endless else "200 MB")
        if status != 0 or took > 30 or GreedyPeer.sent > (64 << 20) or \
                (peak > 400 and peak * 1024 > before):
            fails.append("%s: status %s after %.1f s, %d MB sent, the game at %d MB" % (
                what, status, took, GreedyPeer.sent >> 20, peak))
        shutil.rmtree(data)
    print("faults: leaderboards answering an endless body and 200 MB")


def window_kills(zellora, work, moves, dumps, points, fails):
    """The window writes on a thread of its own: killed at each flush, rename or removal of
    a whole game (the only such calls the window makes), the next launch must show the
    game as it was after one of its placements, or finished whole."""
    names = ["fsync", "fdatasync", "rename", "unlink"]
    lines = game_script(moves, len(moves), 0)
    script = os.path.join(work, "window.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0")
    cmd = [zellora, "--data-dir", None, "--seed", str(SEED), "--script", script, "--frames", "1"]

    def window(data, strace):
        c = list(cmd)
        c[2] = data
        return subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", *strace, *c], cwd=work, env=env,
                              capture_output=True, timeout=120).returncode

    data = bot.fresh_data(work, "window")
    log = os.path.join(work, "window.log")
    c = list(cmd)
    c[2] = data
    subprocess.run(["strace", "-f", "-qq", "-o", log, "-e", "trace=" + ",".join(names), *c], cwd=work, env=env,
                   capture_output=True, timeout=120)
    shutil.rmtree(data)
    counts = {}
    with open(log) as f:
        for line in f:
            m = re.match(r"^(?:\d+\s+)?(\w+)\(", line)
            if m and m.group(1) in names and "resumed>" not in line:
                counts[m.group(1)] = counts.get(m.group(1), 0) + 1
    calls = sample([(n, k) for n in names for k in range(1, counts.get(n, 0) + 1)], points)
    for name, k in calls:
        data = bot.fresh_data(work, "window")
        window(data, ["-e", "trace=" + name, "-e", "inject=%s:signal=KILL:when=%d" % (name, k)])
        shown = what_next_launch_shows(zellora, data, work)
        shutil.rmtree(data)
        ok = shown == "none" or (isinstance(shown, tuple) and shown[0] == "kept" and
                                 any(same_position(shown[1], d) for d in dumps[1:-1]))
        if isinstance(shown, tuple) and shown[0] == "finished":
            stats, end = shown[1], shown[2]
            ok = stats["last"] == [dumps[-1]["score"]] and end and end["score"] == dumps[-1]["score"]
        if not ok:
            fails.append("window killed at %s #%d: %s" % (name, k, shown if not isinstance(shown, tuple) else shown[0]))
    print("faults: the window killed at %d of its writer's calls" % len(calls))


def faults(zellora, work, points, window):
    moves, dumps = record_game(zellora, work)
    fails = []
    kills(zellora, work, moves, dumps, points, fails)
    if window:
        window_kills(zellora, work, moves, dumps, points, fails)
    no_space(zellora, work, moves, dumps, points, fails)
    two_copies(zellora, work, fails)
    bad_inputs(zellora, work, moves, fails)
    greedy_peers(zellora, work, moves, fails)
    for f in fails:
        print("FAILED: " + f, file=sys.stderr)
    if fails:
        sys.exit(1)
    print("faults: a game of %d placements kept whole through every fault" % len(moves))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--zellora", required=True)
    ap.add_argument("--rounds", type=int, default=30)
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--endings", action="store_true")
    ap.add_argument("--window", action="store_true")
    ap.add_argument("--faults", action="store_true")
    ap.add_argument("--points", type=int, default=0)
    a = ap.parse_args()
    random.seed(a.seed)
    work = tempfile.mkdtemp(prefix="zellora-soak-")
    try:
        if a.endings:
            endings(os.path.abspath(a.zellora), work)
        elif a.faults:
            faults(os.path.abspath(a.zellora), work, a.points, a.window)
        else:
            soak(os.path.abspath(a.zellora), work, a.rounds, a.seconds, a.window)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
