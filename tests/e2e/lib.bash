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
