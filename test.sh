#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (unit tests and scripted end-to-end runs).
#   ./test.sh              normal build in build/
#   ./test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
dir=build; flags=()
if [ "${1:-}" = "--sanitize" ]; then
  # Line tables only (-g1): the sanitizers' reports still name each frame's file and line,
  # and the heaviest files compile about a quarter faster than with full debug information.
  dir=build-asan; flags=(-DZELLORA_SANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
