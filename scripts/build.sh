#!/usr/bin/env bash
# Configures and builds one preset (default: dev) after the set-up.
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${1:-dev}"
./scripts/setup.sh
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" -j "$(nproc)"
