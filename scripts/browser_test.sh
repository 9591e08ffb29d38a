#!/usr/bin/env bash
# The browser build in headless Chromium (tests/browser/): installs the browser and the pinned
# puppeteer-core when missing, then runs every case (or those named) against build/web/.
#   ./scripts/browser_test.sh [NAME ...]      (build it first: ./scripts/web.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cd tests/browser
# The lock file pins every package; a fresh or stale node_modules is laid again from it.
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
exec node run.mjs "$@"
