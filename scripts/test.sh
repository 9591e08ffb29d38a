#!/usr/bin/env bash
# Set-up, the include-direction and format checks, the fuzz seed corpora against the
# data (a data file changed: run ./fuzz/seed_corpora.sh and commit fuzz/corpus/), then
# build and run every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/check_includes.sh
./scripts/check_format.sh
./fuzz/seed_corpora.sh --check
# No warning passes the tests' build.
./scripts/build.sh dev -DTILERUSH_WARNINGS_AS_ERRORS=ON
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
ctest --preset dev
