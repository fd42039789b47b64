#!/usr/bin/env bash
# The language the program starts in: the desktop's (LANGUAGE's list first, then LC_ALL,
# LC_MESSAGES, LANG; the C locale means English), unless the player picked one in the
# settings, which then holds at every launch; without its catalogues the game speaks
# English and runs.
source "$(dirname "$0")/lib.bash"
mkdir -p "$WORK/data"
printf '{"HighScore": 5}\n' > "$WORK/data/prefs.json"
printf 'frames 3\ndump\n' > "$WORK/look.txt"
lang_of() { env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" "$ZELLORA" --headless --data-dir "$WORK/data" \
  --seed 7 --script "$WORK/look.txt" | tail -n 1 | python3 -c 'import json, sys; print(json.load(sys.stdin)["language"])'; }
expect() {
  local want=$1; shift
  local got; got=$(lang_of "$@")
  [ "$got" = "$want" ] || { echo "FAILED: $* gives $got, not $want" >&2; exit 1; }
}
expect ja LANGUAGE=ja LANG=C
expect ru LANGUAGE=xx:ru:de
expect pt_BR LC_ALL=pt_PT.UTF-8 LANG=de_DE.UTF-8
expect de LC_MESSAGES=de_AT.UTF-8
expect zh_CN LANG=zh_TW.UTF-8
expect en LANG=C
expect en LANG=nl_NL.UTF-8
expect en LANGUAGE=ja ZELLORA_LOCALE="$WORK/nowhere"
# Picked in the settings: kept, and stronger than the desktop's wish.
printf 'frames 3\ntap ShowSettings\ntap NextLanguage\ntap NextLanguage\ndump\n' > "$WORK/pick.txt"
env LANGUAGE=en "$ZELLORA" --headless --data-dir "$WORK/data" --seed 7 --script "$WORK/pick.txt" > "$WORK/pick.out"
check "$WORK/pick.out" 'd[-1]["language"] == "fr"' \
  'json.loads(d[-1]["prefs"]["zellora_look"])["language"] == "fr"'
expect fr LANGUAGE=ja
echo "language: all passed"
