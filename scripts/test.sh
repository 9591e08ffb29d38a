#!/usr/bin/env bash
# Set-up, the include-direction and format checks, then build and run every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/check_includes.sh
./scripts/check_format.sh
# No warning passes the tests' build.
./scripts/build.sh dev -DTILERUSH_WARNINGS_AS_ERRORS=ON
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
ctest --preset dev
