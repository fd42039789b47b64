#!/usr/bin/env bash
# A first launch plays the tutorial through with real drags and opens the main game;
# the next launch on the same data folder starts in the main game.
source "$(dirname "$0")/lib.bash"
cat > "$WORK/first.txt" <<'S'
frames 5
tap Play
dump
place 1 3 2
dump
place 1 3 3
dump
wait 1.2
dump
place 1 4 4
wait 1.2
dump
place 1 4 3
dump
wait 2.2
dump
S
run_game "$WORK/data" "$WORK/first.txt" > "$WORK/first.out"
check "$WORK/first.out" \
  'd[0]["area"] == "tutorial" and d[0]["shown"]["hand"]' \
  'd[0]["board"][26] is None and d[0]["board"][27] is None and d[0]["board"][3] == 0' \
  'd[1]["score"] == 0 and "back" in d[1]["sounds"] and d[1]["shown"]["hand"]' \
  'd[2]["score"] == 63 and d[2]["prefs"]["HighScore"] == 63 and "put" not in d[2]["sounds"]' \
  'd[3]["board"][20] is None and d[3]["board"][16] == 0 and d[3]["shown"]["hand"]' \
  'd[4]["score"] == 186' \
  'd[5]["score"] == 550 and d[5]["shown"]["Heart"] and not d[5]["shown"]["hand"]' \
  'd[6]["area"] == "main" and d[6]["prefs"]["HighScore"] == 550'
printf 'frames 3\ndump\n' > "$WORK/second.txt"
run_game "$WORK/data" "$WORK/second.txt" > "$WORK/second.out"
check "$WORK/second.out" 'd[0]["area"] == "main" and d[0]["bestScore"] == 550 and d[0]["labels"]["best"] == "550"'
