#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each from its seed corpus for a bounded time.
# Fails on any finding; the input that shows it is kept in build-fuzz/findings/.
#   tools/fuzz.sh [SECONDS_EACH]     default 60
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DZELLORA_FUZZ=ON \
  -DZELLORA_DESKTOP=OFF -DZELLORA_TESTS=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target script_fuzzer prefs_fuzzer
findings="$dir/findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in script prefs; do
  # New inputs go to the scratch folder; the seeds in the repository are only read.
  mkdir -p "$work/$target"
  echo "fuzz: $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$dir/${target}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work/$target" "fuzz/corpus/$target" \
      > "$work/$target.log" 2>&1; then
    tail -60 "$work/$target.log" >&2
    echo "fuzz: $target found a fault; its input is in $findings/" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$work/$target.log" | tail -2
  fi
done
exit $status
