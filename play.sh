#!/usr/bin/env bash
# Sets up, builds and starts Zellora. Extra arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zellora
exec ./build/zellora "$@"
