#!/usr/bin/env bash
# Fails on an include that points the wrong way between the folders of src/.
#
# Allowed direction, from the top down; a folder may include its own headers and
# those of any folder on a lower line, never those of a higher one:
#
#   scenes                         what the program assembles: the app scene, the race scene,
#                                  the race runner, the autoplay bot and driver
#   content                        data files -> templates (screens included)
#   ui                             the game's screens and popups
#   app                            the app shell: level loop, saves, settings, analytics
#   core                           the race's spine: core controller, sections, level generator
#   ai                             the AI characters
#   arena characters               the race world: one tier, they know each other, but only
#                                  their .cpp files cross; their headers name the other's
#                                  types by forward declaration
#   base bridge                    gameplay base (CoreBehaviour, definitions, ConfigurationError),
#                                  the SDK bridge
#   toolkit                        the reusable game library
#   platform                       the engine layer
#
# Besides: only platform includes SDL, GL, Box2D or Recast headers.
#
# Usage: check_includes.sh [source folder]   (default: the project's src/)
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"

TIERS=(
  "platform"
  "toolkit"
  "base bridge"
  "arena characters"
  "ai"
  "core"
  "app"
  "ui"
  "content"
  "scenes"
)

declare -A rank
for i in "${!TIERS[@]}"; do
  for folder in ${TIERS[$i]}; do rank[$folder]=$i; done
done

faults=0
fault() {
  echo "check_includes: $1" >&2
  faults=$((faults + 1))
}

while IFS= read -r line; do
  file=${line%%:*}
  file=${file#./}
  rest=${line#*:}
  rest=${rest#*:}
  from=${file%%/*}
  [ -n "${rank[$from]+x}" ] || continue
  if [[ $rest =~ \#[[:space:]]*include[[:space:]]*\"([a-z0-9_]+)/[^\"]*\" ]]; then
    to=${BASH_REMATCH[1]}
    [ -n "${rank[$to]+x}" ] || continue
    if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
      fault "$file includes $to/, a higher folder: $rest"
    elif [ "$from" != "$to" ] && [ "${rank[$to]}" -eq "${rank[$from]}" ] && [[ $file == *.h ]]; then
      fault "$file is a header including $to/ of its own tier (declare the type instead): $rest"
    fi
  fi
  if [ "$from" != platform ] && [[ $rest =~ \#[[:space:]]*include[[:space:]]*[\<\"](SDL|GL/|epoxy/|box2d/|Recast|Detour|DetourCrowd|DebugUtils) ]]; then
    fault "$file includes a library only the platform layer may use: $rest"
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.cpp' .)

if [ "$faults" -gt 0 ]; then
  echo "check_includes: $faults include(s) point the wrong way (see the order at the top of scripts/check_includes.sh)" >&2
  exit 1
fi
