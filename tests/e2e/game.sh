#!/usr/bin/env bash
# A main game with two clears in a row (a combo), played to its end: no space, the
# ranking panel after two seconds, the game-over panel, and a replay.
source "$(dirname "$0")/lib.bash"
mkdir -p "$WORK/data"
printf '{"HighScore": 1}\n' > "$WORK/data/prefs.json"
cat > "$WORK/game.txt" <<'S'
frames 5
tap Play
shape 1 11111 0
shape 2 111 1
shape 3 1 2
place 1 0 0
place 2 0 5
dump
place 3 7 7
shape 1 11111 4
shape 2 111 5
place 1 1 0
place 2 1 5
dump
wait 1.5
dump
shape 3 1 2
place 3 7 0
shape 1 11 3
shape 2 11 3
shape 3 1 6
cells 3 1 2 3 5 6 7 8 9 10 12 13 14 16 17 19 20 21 23 24 26 27 28 30 31 33 34 35 37 38 39 40 41 42 44 45 46 48 49 51 52 53 55 56 58 59 60 62 63
place 3 0 0
dump
wait 2.1
dump
tap CloseRankPanel
dump
tap GameOver.Replay
dump
S
run_game "$WORK/data" "$WORK/game.txt" > "$WORK/game.out"
check "$WORK/game.out" \
  'd[0]["area"] == "main" and d[0]["completedLines"] == 1 and d[0]["totalCombo"] == 1 and d[0]["score"] == 18' \
  'all(c is None for c in d[0]["board"][0:8]) and "combo1" in d[0]["sounds"] and "put" in d[0]["sounds"]' \
  '[p["text"] for p in d[0]["popups"] if p["kind"] == "score"] == ["+10"]' \
  'd[1]["totalCombo"] == 2 and d[1]["scoreCombo"] == 20 and d[1]["score"] == 47 and "combo2" in d[1]["sounds"]' \
  '[p["text"] for p in d[1]["popups"] if p["kind"] == "comboNumber"] == [" "]' \
  '"+20" in [p["text"] for p in d[2]["popups"] if p["kind"] == "score"] and d[2]["labels"]["score"] == "47"' \
  'd[3]["shown"]["NoSpace"] and "no_space" in d[3]["sounds"] and d[3]["totalCombo"] == 0 and d[3]["ads"]["countShowAd"] == 1' \
  'd[4]["shown"]["Ranking"] and d[4]["shown"]["InputRanking"] and not d[4]["shown"]["NoSpace"]' \
  'd[4]["labels"]["rankingScore"] == str(d[3]["score"])' \
  'd[5]["shown"]["GameOverPanel"] and "lose" in d[5]["sounds"] and d[5]["labels"]["gameOverBest"] == str(d[5]["bestScore"])' \
  'd[6]["score"] == 0 and all(c is None for c in d[6]["board"]) and not d[6]["shown"]["GameOverPanel"]'
