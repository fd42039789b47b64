#!/usr/bin/env bash
# Music and sound switches persist: turned off in one run, still off in the next, and
# a damaged settings record falls back to the defaults without stopping the game.
source "$(dirname "$0")/lib.bash"
mkdir -p "$WORK/data"
printf '{"HighScore": 5}\n' > "$WORK/data/prefs.json"
cat > "$WORK/one.txt" <<'S'
frames 3
dump
tap Play
tap ShowPause
tap OffMusic
tap OffSound
dump
S
run_game "$WORK/data" "$WORK/one.txt" > "$WORK/one.out"
check "$WORK/one.out" \
  'd[0]["music"] == "playing" and d[0]["sfxVolume"] == 1' \
  'd[1]["music"] == "stopped" and d[1]["sfxVolume"] == 0' \
  'list(json.loads(d[1]["prefs"]["zellora_settings"]).items()) == [("onSound", False), ("onMusic", False), ("namePlayer", "")]'
printf 'frames 3\ndump\ntap ShowPause\ndump\n' > "$WORK/two.txt"
run_game "$WORK/data" "$WORK/two.txt" > "$WORK/two.out"
check "$WORK/two.out" 'd[0]["music"] == "stopped" and d[0]["sfxVolume"] == 0'
printf '{"HighScore": 5, "zellora_settings": "{\\"onSound\\": 3"}\n' > "$WORK/data/prefs.json"
run_game "$WORK/data" "$WORK/two.txt" > "$WORK/three.out"
check "$WORK/three.out" 'd[0]["music"] == "playing" and d[0]["sfxVolume"] == 1' \
  'any(l["level"] == "error" for l in d[0]["log"])'
