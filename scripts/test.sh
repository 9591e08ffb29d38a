#!/usr/bin/env bash
# Set-up, build and run every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh dev
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
ctest --preset dev
