#!/usr/bin/env bash
# What a placement's forced writes (the moves line and the kept game in the store) cost the
# frame thread with the writer thread, beside the same writes done at once, in one run, on
# a folder of the real disk (docs/benchmarks.md, "The writer").
# Usage: tools/bench_writer.sh [build dir, default build] [data folder, default /var/tmp/...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -x "$build/bench_writer" ] || { echo "bench_writer: build the bench_writer target (needs libbenchmark-dev)" >&2; exit 1; }
dir=${2:-/var/tmp/zellora-bench-writer-$$}
echo "data folder on: $(df -T "$(dirname "$dir")" | awk 'NR==2 {print $2, $1}')"
"$build/bench_writer" "$dir" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
