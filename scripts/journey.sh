#!/usr/bin/env bash
# The journey table (docs/balance.md): every skill plays ATTEMPTS attempts from level 1
# for each seed, each journey in a process of its own, at most JOBS at a time (other
# people share the machine), then one table and one chart from their reports.
#
#   scripts/journey.sh [ATTEMPTS] [SEEDS] [CHART]
#     ATTEMPTS  attempts per skill and seed (default 500)
#     SEEDS     the seeds, space-separated (default "1 2")
#     CHART     the chart's file (default docs/balance_journey.svg)
#   JOBS=3 (default), TILERUSH=build/dev/tilerush (default), TILERUSH_CONTENT_DIR as the game reads it.
set -euo pipefail
cd "$(dirname "$0")/.."
ATTEMPTS="${1:-500}"
SEEDS="${2:-1 2}"
CHART="${3:-docs/balance_journey.svg}"
JOBS="${JOBS:-3}"
BIN="${TILERUSH:-build/dev/tilerush}"
SKILLS="novice casual expert"
[[ -x "$BIN" ]] || { echo "journey.sh: no game at $BIN (build it, or set TILERUSH)" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen BIN ATTEMPTS WORK
REPORTS=()
for skill in $SKILLS; do
  for seed in $SEEDS; do
    echo "$skill $seed"
    REPORTS+=("$WORK/$skill-$seed.json")
  done
done | xargs -P "$JOBS" -L 1 sh -c '
  # Each journey has a data folder of its own: the runners would share one save file otherwise.
  "$BIN" --headless --autoplay --fake-ads --skill "$0" --seed "$1" --levels "$ATTEMPTS" \
    --data-dir "$WORK/$0-$1" --report "$WORK/$0-$1.json" >/dev/null 2>"$WORK/$0-$1.log" ||
    { echo "journey.sh: $0 seed $1 failed:" >&2; tail -5 "$WORK/$0-$1.log" >&2; exit 255; }'
for skill in $SKILLS; do
  for seed in $SEEDS; do REPORTS+=("$WORK/$skill-$seed.json"); done
done
"$BIN" --headless --balance --journey --journey-from "${REPORTS[@]}" --chart "$CHART" --data-dir "$WORK/table"
