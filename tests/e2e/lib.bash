# Shared helpers for the scripted end-to-end runs: run the game headless on a script and
# read fields of its dumps with python3.
set -euo pipefail
ZELLORA=${1:?usage: script.sh path/to/zellora source-dir}
SRC=${2:?usage: script.sh path/to/zellora source-dir}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# run_game DATA_DIR SCRIPT_FILE: prints the dumps, one JSON object per line.
run_game() { "$ZELLORA" --headless --data-dir "$1" --seed "${SEED:-7}" --script "$2"; }

# check DUMPS_FILE PYTHON_EXPR...: each expression is evaluated with d = list of dumps;
# fails the run with the expression when one is false.
check() {
  local dumps=$1; shift
  python3 - "$dumps" "$@" <<'PY'
import json, sys
d = [x for x in (json.loads(l) for l in open(sys.argv[1]) if l.strip()) if "frame" in x]
bad = 0
for expr in sys.argv[2:]:
    try:
        ok = eval(expr, {"d": d, "json": json})
    except Exception as e:
        ok, expr = False, f"{expr}  ({type(e).__name__}: {e})"
    if not ok:
        bad += 1
        print("FAILED:", expr, file=sys.stderr)
if bad:
    for i, x in enumerate(d):
        print(f"dump {i}:", json.dumps({k: x.get(k) for k in ("area","score","bestScore","totalCombo","normal","scoreCombo","completedLines","shown","sounds","tray","log")}), file=sys.stderr)
    sys.exit(1)
print(f"{len(sys.argv) - 2} passed, 0 failed")
PY
}

# lost_game FILE: a script that starts a main game and loses it at once (a board where no
# waiting piece fits), ending with the ranking panel and its name row shown; append more.
lost_game() {
  cat > "$1" <<'S'
frames 5
tap Play
shape 1 11 3
shape 2 11 3
shape 3 1 6
cells 3 1 2 3 5 6 7 8 9 10 12 13 14 16 17 19 20 21 23 24 26 27 28 30 31 33 34 35 37 38 39 40 41 42 44 45 46 48 49 51 52 53 55 56 58 59 60 62 63
place 3 0 0
wait 2.1
S
}
