#!/usr/bin/env bash
# The default build is a player's build: CMake with no options, the release preset
# and the one ./scripts/play.sh makes leave development (developer keys, the debug
# panel without its password) off; the dev preset, a developer's, turns it on.
set -euo pipefail
source="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

development() {  # <build folder>: the cached value of TILERUSH_DEVELOPMENT
  sed -n 's/^TILERUSH_DEVELOPMENT:BOOL=//p' "$1/CMakeCache.txt"
}
configure() {  # <build folder> <cmake arguments...>
  local dir="$1"
  shift
  (cd "$source" && cmake "$@" -B "$dir" -DTILERUSH_BUILD_TESTS=OFF -DTILERUSH_BUILD_BENCH=OFF >"$work/log" 2>&1) ||
    { cat "$work/log"; echo "FAIL: cmake $*"; exit 1; }
}
expect() {  # <wanted> <what> <build folder>
  [ "$(development "$3")" = "$1" ] || { echo "FAIL: $2 has TILERUSH_DEVELOPMENT=$(development "$3")"; exit 1; }
}

configure "$work/default" -S "$source" -G Ninja
expect OFF "a build with no options" "$work/default"
play=$(sed -n 's/^cmake --preset \([a-z-]*\).*/\1/p' "$source/scripts/play.sh" | head -n 1)
[ -n "$play" ] || { echo "FAIL: no preset found in scripts/play.sh"; exit 1; }
configure "$work/play" --preset "$play"
expect OFF "the preset of scripts/play.sh ($play)" "$work/play"
configure "$work/dev" --preset dev
expect ON "the dev preset" "$work/dev"
echo "PASS"
