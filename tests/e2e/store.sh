#!/usr/bin/env bash
# The store as a player meets it: a torn store keeps its best score (the main game is
# shown, not the tutorial) and is kept aside; a store that can't be read is not written
# over and every save that fails says so on screen while play goes on.
source "$(dirname "$0")/lib.bash"
mkdir -p "$WORK/torn"
printf '{"HighScore": 250, "zellora_settings": "{\\"onSound\\":false,\\"onMusic\\":false,\\"namePlayer\\":\\"Ann\\"}", "x' \
  > "$WORK/torn/prefs.json"
cp "$WORK/torn/prefs.json" "$WORK/torn.orig"
printf 'frames 3\ndump\n' > "$WORK/look.txt"
run_game "$WORK/torn" "$WORK/look.txt" > "$WORK/torn.out"
check "$WORK/torn.out" \
  'd[0]["area"] == "main" and d[0]["bestScore"] == 250 and d[0]["labels"]["best"] == "250"' \
  'd[0]["music"] == "stopped" and json.loads(d[0]["prefs"]["zellora_settings"])["namePlayer"] == "Ann"' \
  'any("is damaged" in l["text"] and "prefs.json.damaged-" in l["text"] for l in d[0]["log"])'
cmp "$WORK/torn.orig" "$WORK/torn/"prefs.json.damaged-*
python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["HighScore"] == 250' "$WORK/torn/prefs.json"

mkdir -p "$WORK/folder/prefs.json/inside"
cat > "$WORK/play.txt" <<'S'
frames 3
tap Play
dump
place 1 3 3
dump
wait 4
place 1 4 4
dump
S
run_game "$WORK/folder" "$WORK/play.txt" > "$WORK/folder.out"
check "$WORK/folder.out" \
  'any("cannot read" in l["text"] and "prefs.json" in l["text"] for l in d[0]["log"])' \
  'd[1]["score"] > 0 and d[1]["notice"] and d[1]["notice"] == "Could not save your progress"' \
  'd[2]["score"] > d[1]["score"] and d[2]["notice"] is not None'
[ -d "$WORK/folder/prefs.json/inside" ]
