#!/usr/bin/env bash
# Builds Zellora's two Debian packages into build/packages/: zellora (the game, with its desktop
# entry, icons, metainfo and manual page) and zellora-leaderboard (the service with its systemd
# unit). Install them with: sudo apt-get install ./build/packages/*.deb
# Usage: tools/package.sh [BUILD_DIR]  (default build; any plain build tree works: cpack -G DEB)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
./setup.sh --package
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}"
rm -f "$dir"/packages/*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/packages/*.deb
