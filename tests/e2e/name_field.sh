#!/usr/bin/env bash
# The ranking panel's name field takes at most 20 characters, typed or stored: a long
# name typed after a lost game stops at 20, accents stripped as it goes, and a longer
# name from the store is cut to 20 when the panel shows it.
source "$(dirname "$0")/lib.bash"
mkdir -p "$WORK/data"
printf '{"HighScore": 1, "zellora_settings": "{\\"onSound\\":true,\\"onMusic\\":true,\\"namePlayer\\":\\"Bartholomew-Alexander-the-Third\\"}"}\n' \
  > "$WORK/data/prefs.json"
lost_game "$WORK/lose.txt"
printf 'dump\ntype ééééé-ééééé-ééééé-ééééé-ééééé\ndump\n' >> "$WORK/lose.txt"
run_game "$WORK/data" "$WORK/lose.txt" > "$WORK/lose.out"
check "$WORK/lose.out" \
  'd[0]["shown"]["InputRanking"] and d[0]["leaderboard"]["name"] == "Bartholomew-Alexande"' \
  'd[1]["leaderboard"]["name"] == "Bartholomew-Alexande"'
# Typed into an empty field.
printf '{"HighScore": 1}\n' > "$WORK/data/prefs.json"
run_game "$WORK/data" "$WORK/lose.txt" > "$WORK/empty.out"
check "$WORK/empty.out" 'd[1]["leaderboard"]["name"] == "eeeee-eeeee-eeeee-ee"'
