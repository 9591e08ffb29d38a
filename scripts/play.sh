#!/usr/bin/env bash
# Set-up, build and start the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh dev
exec ./build/dev/tilerush "$@"
