#!/usr/bin/env bash
# The game in words, word for word: a scripted game by keys (the tutorial, the main game's
# pieces set by the script's test aid while the words are off, a refused let-go, the board
# read row by row, the last sentence repeated, game over) says exactly
# the sentences in tests/data/cues-game.words - the page's reader view says the same ones
# for the same script (tests/browser/reader.test.mjs).
source "$(dirname "$0")/lib.bash"

run_game "$WORK/data" "$SRC/tests/data/cues-game.txt" > "$WORK/out.txt"
python3 - "$WORK/out.txt" "$SRC/tests/data/cues-game.words" <<'PY'
import json, sys
said = [s for l in open(sys.argv[1]) if l.strip() for s in json.loads(l).get("cues", [])]
want = [l.rstrip("\n") for l in open(sys.argv[2]) if l.strip()]
if said != want:
    for i in range(max(len(said), len(want))):
        a = said[i] if i < len(said) else "<nothing>"
        b = want[i] if i < len(want) else "<nothing>"
        if a != b:
            print(f"sentence {i + 1}: expected {b!r}, got {a!r}", file=sys.stderr)
            break
    sys.exit(1)
print(f"{len(said)} sentences as expected")
PY
