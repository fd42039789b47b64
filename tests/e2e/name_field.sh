#!/usr/bin/env bash
# The ranking panel's name field takes at most 20 characters, typed or stored: a long
# name typed after a lost game stops at 20, accents stripped as it goes, and a longer
# name from the store is cut to 20 when the panel shows it.
source "$(dirname "$0")/lib.bash"
mkdir -p "$WORK/data"
printf '{"HighScore": 1, "zellora_settings": "{\\"onSound\\":true,\\"onMusic\\":true,\\"namePlayer\\":\\"Bartholomew-Alexander-the-Third\\"}"}\n' \
  > "$WORK/data/prefs.json"
cat > "$WORK/lose.txt" <<'S'
frames 5
tap Play
shape 1 11 3
shape 2 11 3
shape 3 1 6
cells 3 1 2 3 5 6 7 8 9 10 12 13 14 16 17 19 20 21 23 24 26 27 28 30 31 33 34 35 37 38 39 40 41 42 44 45 46 48 49 51 52 53 55 56 58 59 60 62 63
place 3 0 0
wait 2.1
dump
type ééééé-ééééé-ééééé-ééééé-ééééé
dump
S
run_game "$WORK/data" "$WORK/lose.txt" > "$WORK/lose.out"
check "$WORK/lose.out" \
  'd[0]["shown"]["InputRanking"] and d[0]["leaderboard"]["name"] == "Bartholomew-Alexande"' \
  'd[1]["leaderboard"]["name"] == "Bartholomew-Alexande"'
# Typed into an empty field.
printf '{"HighScore": 1}\n' > "$WORK/data/prefs.json"
run_game "$WORK/data" "$WORK/lose.txt" > "$WORK/empty.out"
check "$WORK/empty.out" 'd[1]["leaderboard"]["name"] == "eeeee-eeeee-eeeee-ee"'
