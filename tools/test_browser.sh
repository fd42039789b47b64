#!/usr/bin/env bash
# Builds the page and plays it in Debian's chromium (tests/browser, node --test) on a
# phone's screen, some against our leaderboard service on loopback (a native build); then
# audits the static folder of tools/web.sh dist with Lighthouse and axe-core
# (tests/browser/audit.mjs), printing the four Lighthouse scores (each at least 95).
# playwright-core, lighthouse and axe-core come from the npm registry, without browsers.
# Needs: ./setup.sh --browser. Usage: tools/test_browser.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v chromium >/dev/null || { echo "test_browser: chromium not found (run ./setup.sh --browser)" >&2; exit 1; }
command -v npm >/dev/null || { echo "test_browser: npm not found (run ./setup.sh --browser)" >&2; exit 1; }
tools/web.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zellora-leaderboard >/dev/null
cd tests/browser
if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/lighthouse ] || [ ! -d node_modules/axe-core ]; then
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
fi
node --test
(cd ../.. && tools/web.sh dist >/dev/null)
CHROMIUM=${CHROMIUM:-/usr/bin/chromium} node audit.mjs
