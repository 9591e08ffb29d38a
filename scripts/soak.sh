#!/usr/bin/env bash
# Plays N headless levels with the autoplay bot under AddressSanitizer and UBSan
# (the asan preset) and fails on any sanitizer report.
#
#   ./scripts/soak.sh            300 levels, seed 1
#   ./scripts/soak.sh 50 7       50 levels from seed 7
#
# Prints the figures (levels, wall time, sanitizer reports) and leaves the whole
# output in build/asan/soak.log.
#
#   ./scripts/soak.sh --window [SECONDS] [WxH]
#
# The window game instead (the dev preset, the bot playing, 600 s at 540x960 by
# default) on this machine's GL, offscreen unless SDL_VIDEODRIVER says otherwise:
# samples the process's resident memory every 10 s into build/dev/soak-window.tsv and
# fails when it passes SOAK_MAX_MB (300) or the game stops early.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--window" ]; then
  SECONDS_TO_PLAY="${2:-600}"
  SIZE="${3:-540x960}"
  MAX_MB="${SOAK_MAX_MB:-300}"
  cmake --preset dev > /dev/null
  cmake --build --preset dev --target tilerush -j "${SOAK_JOBS:-5}" > /dev/null
  data="$(mktemp -d)"
  trap 'rm -rf "$data"' EXIT
  samples=build/dev/soak-window.tsv
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
  build/dev/tilerush --autoplay --window "$SIZE" --seed 1 --data-dir "$data" > "$data/out" 2>&1 &
  game=$!
  printf 'seconds\trss_mb\n' > "$samples"
  peak=0
  for ((t = 10; t <= SECONDS_TO_PLAY; t += 10)); do
    sleep 10
    kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$game/status" 2>/dev/null) || { cat "$data/out"; echo "soak: the game stopped after $t s"; exit 1; }
    mb=$((kb / 1024))
    printf '%s\t%s\n' "$t" "$mb" >> "$samples"
    [ "$mb" -gt "$peak" ] && peak=$mb
  done
  hwm=$(awk '/^VmHWM:/ {print int($2 / 1024)}' "/proc/$game/status")
  kill -TERM "$game"
  wait "$game" || true
  first=$(sed -n 2p "$samples" | cut -f2)
  echo "soak: window $SIZE ($SDL_VIDEODRIVER), $SECONDS_TO_PLAY s: resident $first MB at 10 s, at most $peak MB (high-water mark $hwm MB); limit $MAX_MB MB; samples in $samples"
  [ "$hwm" -le "$MAX_MB" ] || { echo "soak: over the limit"; exit 1; }
  exit 0
fi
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
