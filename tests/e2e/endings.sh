#!/usr/bin/env bash
# The best score survives every ending of a headless game: SIGTERM, SIGINT and SIGHUP
# quit gracefully with the rising best written, and SIGKILL just after the first new
# best of a game or just after its end loses nothing; then a few random kill rounds.
source "$(dirname "$0")/lib.bash"
python3 "$SRC/tools/soak_kill.py" --zellora "$ZELLORA" --endings
python3 "$SRC/tools/soak_kill.py" --zellora "$ZELLORA" --rounds 5 --seconds 15
