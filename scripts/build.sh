#!/usr/bin/env bash
# Configures and builds one preset (default: dev) after the set-up; further arguments go
# to CMake's configure step (e.g. -DTILERUSH_WARNINGS_AS_ERRORS=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${1:-dev}"
shift || true
./scripts/setup.sh
cmake --preset "$PRESET" "$@" >/dev/null
cmake --build --preset "$PRESET" -j "$(nproc)"
