#!/usr/bin/env bash
# Input the game can't use ends it with a one-line reason and exit status 2, never a crash:
# script lines with numbers out of range or extra words, a script that is a folder, a
# broken shape catalogue, a settings path that loops, an assets folder without the game.
source "$(dirname "$0")/lib.bash"
ZELLORA=$(realpath "$ZELLORA")

# expect_exit2 WHAT EXPECTED_TEXT COMMAND...: exit status 2 and one line naming the cause.
fails=0
expect_exit2() {
  local what=$1 text=$2; shift 2
  local status=0
  "$@" > "$WORK/out" 2> "$WORK/err" < "${STDIN:-/dev/null}" || status=$?
  if [ "$status" -ne 2 ] || ! grep -qF -- "$text" "$WORK/err" || [ "$(wc -l < "$WORK/err")" -ne 1 ]; then
    echo "FAILED: $what: status $status, stderr:" >&2
    cat "$WORK/err" >&2
    fails=$((fails + 1))
  fi
}

while IFS= read -r line; do
  printf 'frames 2\n%s\ndump\n' "$line" > "$WORK/script.txt"
  expect_exit2 "script line '$line'" "script line 2:" "$ZELLORA" --headless --script "$WORK/script.txt"
done <<'LINES'
cells 0 4294967295
cells 2147483648 0
cells 4294967295 0
cells 0 64
cells 8 0
cells 0 -1
place 1 2147483648 0
place 1 0 -2147483649
place 4 0 0
frames 99999999999
frames -1
frames 1e3
frames 5 extra
wait 1 extra
wait -1
wait 1e400
wait nan
press 1 2 3
press 1e39 0
move inf 0
shape 1 1 8
shape 0 1
tap Play extra
focus on extra
dump extra
LINES

mkdir -p "$WORK/folder"
expect_exit2 "a script that is a folder" "$WORK/folder" "$ZELLORA" --headless --script "$WORK/folder"

mkdir -p "$WORK/assets/shapes"
cp -r "$SRC/assets/fonts" "$SRC/assets/sounds" "$WORK/assets/" 2>/dev/null || true
printf '{"shapes": [' > "$WORK/assets/shapes/catalogue.json"
STDIN=/dev/null expect_exit2 "a broken catalogue" "$WORK/assets/shapes/catalogue.json" \
  env ZELLORA_ASSETS="$WORK/assets" "$ZELLORA" --headless
expect_exit2 "an assets folder without the game" "$WORK/folder" env ZELLORA_ASSETS="$WORK/folder" "$ZELLORA" --headless

ln -s loop "$WORK/loop"
expect_exit2 "a settings file that loops" "$WORK/loop" "$ZELLORA" --headless --config "$WORK/loop"
mkdir -p "$WORK/here" && ln -s zellora.config.json "$WORK/here/zellora.config.json"
(cd "$WORK/here" && expect_exit2 "a looping settings file found by name" "zellora.config.json" "$ZELLORA" --headless) || fails=$((fails + 1))

# Options take their numbers whole: no partial reads, no silent wrap-around.
while IFS='|' read -r what text args; do
  # shellcheck disable=SC2086
  expect_exit2 "option $what" "$text" "$ZELLORA" --headless $args
done <<'OPTIONS'
a seed that is no number|--seed|--seed abc
a seed with a tail|--seed|--seed 123abc
a seed past 32 bits|--seed|--seed 99999999999999
a frame count that is no number|--frames|--frames x
a seed in hexadecimal|--seed|--seed 0x10
a seed with a sign|--seed|--seed +5
a negative seed|--seed|--seed -5
a frame count in exponent form|--frames|--frames 1e3
an option the game does not have|--bogus|--bogus
a clock with a tail|--clock|--clock 2026-01-01T00:00:00x
OPTIONS

# Lines that are fine still run to the end.
printf 'frames 2\ncells 7 0 63\nplace 1 -99 99\nwait 0.5\nframes 0\ntap Pla\x83\ntype \xff\xfe\ndump\n' > "$WORK/good.txt"
run_game "$WORK/data" "$WORK/good.txt" > "$WORK/good.out"
check "$WORK/good.out" 'd[0]["frame"] > 30'
grep -qF "$(printf 'Pla\xef\xbf\xbd')" "$WORK/good.out"  # bad UTF-8 in a name prints replaced, not as a crash

[ "$fails" -eq 0 ] || { echo "$fails case(s) failed" >&2; exit 1; }
echo "bad input: all cases exit 2 with their reason"
