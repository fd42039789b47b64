#!/usr/bin/env bash
# Builds the code that SDK threads reach (the notification hand-over, the ad manager, the
# analytics start-up and SDK) with ThreadSanitizer, and runs its tests. Small on purpose:
# about half a minute on two cores. Usage: tools/check_threads.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELLORA_TSAN=ON -DZELLORA_DESKTOP=OFF >/dev/null
cmake --build build-tsan -j"$(nproc)" --target zellora_tsan_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/zellora_tsan_tests
