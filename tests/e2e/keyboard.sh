#!/usr/bin/env bash
# The game played with keys only: the tutorial from its first screen to the main game,
# and on the main board a clear, a refused drop and the pause panel. A piece moved with
# the arrows shows the hover and preview a drag shows at the same place, and letting go
# of it does exactly what the same drop does (the same run with `place` is compared).
source "$(dirname "$0")/lib.bash"

# Tutorial: Return shows the focus ring on Play, Return again presses it.
cat > "$WORK/tutorial.txt" <<'S'
frames 5
key Return
dump
key Return
frames 3
key 1
key Down
dump
key Return
dump
key Tab
key Down
key Right
dump
key Return
dump
wait 1.2
key 1
key Down
key Right
key Return
wait 1.2
key 1
dump
key Right
key Left
key Return
wait 2.2
dump
S
run_game "$WORK/tut" "$WORK/tutorial.txt" > "$WORK/tutorial.out"
check "$WORK/tutorial.out" \
  'd[0]["focus"] == "GameManager.Play" and d[0]["shown"]["Home"]' \
  'not d[1]["shown"]["Home"] and d[1]["keyboardPiece"] == {"slot": 1, "row": 3, "column": 2} and d[1]["hover"] == []' \
  'd[2]["score"] == 0 and d[2]["sounds"] == ["back"] and d[2]["keyboardPiece"] is None' \
  'd[3]["keyboardPiece"] == {"slot": 1, "row": 3, "column": 3} and d[3]["hover"] == [27, 28, 29]' \
  'd[3]["board"][27] is None and 27 in d[3]["preview"]' \
  'd[4]["score"] == 63 and d[4]["keyboardPiece"] is None and d[4]["board"][27] is None' \
  'd[5]["score"] == 186 and d[5]["keyboardPiece"] == {"slot": 1, "row": 4, "column": 3} and d[5]["hover"] != []' \
  'd[6]["area"] == "main" and d[6]["score"] == 550 and d[6]["prefs"]["HighScore"] == 550'

# Main board: row 0 full but for its last two cells, and a two-square piece in slot 1.
# Tab goes on from the piece lifted last (here past the refused slot 2 to slot 3).
printf '{"HighScore": 12}\n' > "$WORK/prefs.json"
setup='frames 5
tap Play
frames 3
cells 0 0 1 2 3 4 5
cells 3 16 17
shape 1 11 2
shape 2 11 4
dump'
by_keys="$setup
key 1
key Down
key Down
key Down
key Down
key Right
key Right
key Right
dump
key Return
frames 20
dump
key 2
key Down
key Down
key Left
key Left
key Left
dump
key Return
frames 5
dump
key Tab
dump"
by_drops="$setup
place 1 0 6
frames 20
dump
place 2 2 0
frames 5
dump"
for run in keys drops; do
  mkdir -p "$WORK/$run"
  cp "$WORK/prefs.json" "$WORK/$run/prefs.json"
  var=by_$run
  printf '%s\n' "${!var}" > "$WORK/$run.txt"
  run_game "$WORK/$run" "$WORK/$run.txt" > "$WORK/$run.out"
done
check "$WORK/keys.out" \
  'd[0]["area"] == "main" and d[0]["keyboardPiece"] is None' \
  'd[1]["keyboardPiece"] == {"slot": 1, "row": 0, "column": 6} and d[1]["hover"] == [6, 7]' \
  'd[1]["preview"] == list(range(8)) and d[1]["sounds"] == ["whoosh"] and d[1]["score"] == d[0]["score"]' \
  'd[2]["board"][:8] == [None] * 8 and d[2]["score"] == d[0]["score"] + 12 and "put" in d[2]["sounds"]' \
  'd[3]["keyboardPiece"] == {"slot": 2, "row": 2, "column": 0} and d[3]["hover"] == [] and d[3]["preview"] == []' \
  'd[4]["board"][16:18] == [3, 3] and d[4]["sounds"].count("back") == 3 and d[4]["tray"][1]["home"]' \
  'd[5]["keyboardPiece"]["slot"] == 3'
python3 - "$WORK/keys.out" "$WORK/drops.out" <<'PY'
import json, sys
keys = [json.loads(l) for l in open(sys.argv[1])]
drops = [json.loads(l) for l in open(sys.argv[2])]
fields = ("board", "score", "totalCombo", "normal", "completedLines", "tray", "popups", "hover", "preview")
bad = 0
for k, p, what in ((keys[2], drops[1], "the clear"), (keys[4], drops[2], "the refused drop")):
    for f in fields:
        if k[f] != p[f]:
            bad += 1
            print(f"FAILED: after {what} {f} by keys {k[f]} differs from by drop {p[f]}", file=sys.stderr)
    # The drop's own press plays "whoosh"; the keys played it when the piece was lifted.
    if [s for s in k["sounds"] if s != "whoosh"] != [s for s in p["sounds"] if s != "whoosh"]:
        bad += 1
        print(f"FAILED: after {what} sounds {k['sounds']} differ from {p['sounds']}", file=sys.stderr)
sys.exit(1 if bad else 0)
PY

# Mixing: a drag in progress ignores the keys; a press takes the piece from the keyboard;
# P and Escape open and close the pause panel.
mkdir -p "$WORK/mix"
cp "$WORK/prefs.json" "$WORK/mix/prefs.json"
cat > "$WORK/mix.txt" <<'S'
frames 5
tap Play
frames 3
press 190 1520
move 300 1200
key Escape
key 2
dump
move 190 1600
release 190 1600
frames 2
key 1
press 540 1520
dump
release 540 1520
frames 2
key P
dump
key Escape
dump
key Escape
dump
S
run_game "$WORK/mix" "$WORK/mix.txt" > "$WORK/mix.out"
check "$WORK/mix.out" \
  'd[0]["keyboardPiece"] is None and not d[0]["shown"]["Pause"] and not d[0]["tray"][0]["home"] and d[0]["tray"][1]["home"]' \
  'd[1]["keyboardPiece"] is None and d[1]["tray"][0]["home"] and not d[1]["tray"][1]["home"] and "back" in d[1]["sounds"]' \
  'd[2]["shown"]["Pause"] and d[2]["focus"] is None' \
  'not d[3]["shown"]["Pause"]' \
  'd[4]["shown"]["Pause"]'

# The settings panel with keys only: Up from Play reaches the gear; Done is below the
# spoken cues and language switches; the switches are kept
# under their own key and come back at the next launch; the sound and name record keeps
# its exact form.
cat > "$WORK/look.txt" <<'S'
frames 5
key Return
key Up
dump
key Return
key Return
key Return
key Down
key Down
key Return
dump
key Down
key Down
key Down
key Return
dump
S
run_game "$WORK/look" "$WORK/look.txt" > "$WORK/look.out"
check "$WORK/look.out" \
  'd[0]["focus"] == "SettingsPanel.ShowSettings"' \
  'd[1]["shown"]["Settings"] and d[1]["look"] == {"colourPatterns": True, "highContrast": False, "reducedMotion": True, "spokenCues": False}' \
  'not d[2]["shown"]["Settings"] and d[2]["shown"]["Home"]'
printf 'frames 3\ndump\n' > "$WORK/again.txt"
run_game "$WORK/look" "$WORK/again.txt" > "$WORK/again.out"
check "$WORK/again.out" \
  'd[0]["look"] == {"colourPatterns": True, "highContrast": False, "reducedMotion": True, "spokenCues": False}' \
  'json.loads(d[0]["prefs"]["zellora_look"]) == d[0]["look"]' \
  'd[0]["prefs"]["zellora_settings"] == "{\"onSound\":true,\"onMusic\":true,\"namePlayer\":\"\"}"'
