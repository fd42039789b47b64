#!/usr/bin/env bash
# The page's budgets (download size, first drawn frame, drag frame work, a drag frame
# against a plain canvas page) in headless
# chromium on loopback; figures go to docs/web-benchmarks.md by hand, with the machine.
# Needs: ./setup.sh --browser. Usage: tools/bench_web.sh (BENCH_LOADS=N visits, default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/web.sh build
cd tests/browser
[ -d node_modules/playwright-core ] || PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), chromium $(chromium --version 2>/dev/null | awk '{print $2}')"
node bench.mjs
# A drag frame's main-thread cost beside a plain canvas page of the same size, at 1x and 4x CPU.
node drag_cost.mjs
