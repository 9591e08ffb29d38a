#!/usr/bin/env bash
# Set-up, build and start the game as a player gets it: the release preset (no
# developer keys or overlay, the debug panel behind its password), the program alone.
# Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tilerush -j "$(nproc)"
exec ./build/release/tilerush "$@"
