#!/usr/bin/env bash
# A game's records against the file system failing under it, a short sample of the kill
# soak's fault runs (CI runs more, tools/soak_kill.py --faults): a kill at some file calls
# of the first placement and of the game's end, ENOSPC at some writes, two copies on one
# folder, a pipe, /dev/zero and 100 MB as each input, greedy leaderboards.
source "$(dirname "$0")/lib.bash"
# LeakSanitizer cannot run under strace's ptrace: the sanitizer build keeps its other checks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
command -v strace >/dev/null || { echo "faults: strace not found (./setup.sh installs it)" >&2; exit 1; }
python3 "$SRC/tools/soak_kill.py" --zellora "$ZELLORA" --faults --points 6
