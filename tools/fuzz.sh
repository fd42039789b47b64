#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each from its seed corpus for a bounded time (both
# at once when there are two cores or more). Fails on any finding; the input that shows it
# is kept in build-fuzz/findings/.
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
fuzz() {
  local target=$1
  # New inputs go to the scratch folder; the seeds in the repository are only read.
  mkdir -p "$work/$target"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$dir/${target}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work/$target" "fuzz/corpus/$target" \
    > "$work/$target.log" 2>&1
}
# Each fuzzer runs on one core for its time: with two cores or more both run at once.
targets=(script prefs)
results=()
if [ "$(nproc)" -ge 2 ]; then
  pids=()
  for target in "${targets[@]}"; do
    echo "fuzz: $target for ${seconds}s"
    fuzz "$target" &
    pids+=($!)
  done
  for i in "${!targets[@]}"; do wait "${pids[i]}" && results[i]=0 || results[i]=$?; done
else
  for i in "${!targets[@]}"; do
    echo "fuzz: ${targets[i]} for ${seconds}s"
    fuzz "${targets[i]}" && results[i]=0 || results[i]=$?
  done
fi
status=0
for i in "${!targets[@]}"; do
  target=${targets[i]}
  if [ "${results[i]}" -ne 0 ]; then
    tail -60 "$work/$target.log" >&2
    echo "fuzz: $target found a fault; its input is in $findings/" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$work/$target.log" | tail -2
  fi
done
exit $status
