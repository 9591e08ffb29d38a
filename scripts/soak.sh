#!/usr/bin/env bash
# Plays N headless levels with the autoplay bot under AddressSanitizer and UBSan
# (the asan preset) and fails on any sanitizer report.
#
#   ./scripts/soak.sh            300 levels, seed 1
#   ./scripts/soak.sh 50 7       50 levels from seed 7
#
# Prints the figures (levels, wall time, sanitizer reports) and leaves the whole
# output in build/asan/soak.log.
set -euo pipefail
cd "$(dirname "$0")/.."
LEVELS="${1:-300}"
SEED="${2:-1}"
cmake --preset asan > /dev/null
cmake --build --preset asan --target tilerush -j "${SOAK_JOBS:-8}" > /dev/null

log=build/asan/soak.log
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=0}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
began=$(date +%s)
status=0
build/asan/tilerush --headless --autoplay --levels "$LEVELS" --seed "$SEED" --data-dir "$data" \
  --report "$data/report.json" > "$log" 2>&1 || status=$?
elapsed=$(( $(date +%s) - began ))
# Every sanitizer report starts with one of these lines.
reports=$(grep -cE '^==[0-9]+==ERROR: |runtime error: |^SUMMARY: (Address|Leak|Undefined)' "$log" || true)
summary=$(grep -E '^played ' "$log" | tail -n 1 || true)
echo "soak: $LEVELS levels (seed $SEED) in ${elapsed} s wall time; exit status $status; sanitizer reports: $reports"
[ -n "$summary" ] && echo "soak: $summary"
if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
  grep -m 20 -E 'ERROR|runtime error|SUMMARY' "$log" || tail -n 30 "$log"
  exit 1
fi
