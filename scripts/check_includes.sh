#!/usr/bin/env bash
# Fails on an include that points the wrong way between the folders of src/.
#
# Allowed direction, from the top down; a folder may include its own headers and
# those of any folder on a lower line, never those of a higher one. Each line is one
# library of the build (CMakeLists.txt), whose include root holds only its own folders,
# so the compiler refuses most wrong-way includes by itself; this check also catches
# the ones a path can still reach (a relative include such as "../scenes/x.h"):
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
# Every include is resolved to a path: a quoted one first beside the including file (as
# the compiler does), then from src/; one that lands outside src/ (a relative path that
# climbs out) is refused too. Besides: only platform includes the libraries' headers
# (SDL, GL, Box2D, Recast and Detour, FreeType, HarfBuzz, Dear ImGui, stb). The build
# hides most of them from the other tiers; Box2D's and GL's live in /usr/include, where
# every file sees them, so for those this check is the only guard.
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
LIBRARY_HEADERS='^(SDL|GL/|GLES[0-9]*/|EGL/|KHR/|epoxy/|box2d/|Recast|Detour|DetourCrowd|DebugUtils|recastnavigation/|ft2build|freetype/|hb\.h|hb-|harfbuzz/|imgui|backends/imgui|stb_|stb/)'

declare -A rank
for i in "${!TIERS[@]}"; do
  for folder in ${TIERS[$i]}; do rank[$folder]=$i; done
done

faults=0
fault() {
  echo "check_includes: $1" >&2
  faults=$((faults + 1))
}

# A path with its "." and ".." segments folded, into $folded (no subshell: the tree has
# thousands of includes).
normal() {  # <path below src/>
  local IFS=/ part out=()
  for part in $1; do
    case $part in
      "" | .) ;;
      ..) if [ ${#out[@]} -gt 0 ]; then unset 'out[-1]'; else out=(..); break; fi ;;
      *) out+=("$part") ;;
    esac
  done
  folded="${out[*]}"
}

# Into $target: the path below src/ that an include names, or "" when it is not a file of src/ (a
# system or library header), or ".." when a relative path climbs out of src/. A quoted
# name is looked for beside the including file, then from src/, as the compiler does; a
# relative name that is found nowhere is taken by the folder it names ("../scenes/x.h").
resolve() {  # <including file> <quoted|angled> <name>
  local dir=${1%/*} kind=$2 name=$3 bare folded=""
  [ "$dir" = "$1" ] && dir=.
  if [ "$kind" = quoted ] && [ -e "$dir/$name" ]; then
    normal "$dir/$name"
  elif [ -e "$name" ]; then
    normal "$name"
  elif [[ $name == ./* || $name == ../* ]]; then
    bare=$name
    while [[ $bare == ./* || $bare == ../* ]]; do bare=${bare#*/}; done
    if [ -n "${rank[${bare%%/*}]+x}" ]; then folded=$bare; else normal "$dir/$name"; fi
  elif [ -n "${rank[${name%%/*}]+x}" ]; then
    folded=$name
  elif [ "$kind" = quoted ]; then
    normal "$dir/$name"
  fi
  target=$folded
}

while IFS= read -r line; do
  file=${line%%:*}
  file=${file#./}
  rest=${line#*:}
  rest=${rest#*:}
  from=${file%%/*}
  [ -n "${rank[$from]+x}" ] || continue
  if [[ $rest =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    kind=quoted
  elif [[ $rest =~ \#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
    kind=angled
  else
    continue
  fi
  name=${BASH_REMATCH[1]}
  if [[ $name =~ $LIBRARY_HEADERS ]]; then
    [ "$from" = platform ] || fault "$file includes a library only the platform layer may use: $rest"
    continue
  fi
  resolve "$file" "$kind" "$name"
  [ -n "$target" ] || continue
  if [ "${target%%/*}" = ".." ]; then
    fault "$file includes a file outside the source folders: $rest"
    continue
  fi
  to=${target%%/*}
  [ -n "${rank[$to]+x}" ] || continue
  if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
    fault "$file includes $to/, a higher folder: $rest"
  elif [ "$from" != "$to" ] && [ "${rank[$to]}" -eq "${rank[$from]}" ] && [[ $file == *.h ]]; then
    fault "$file is a header including $to/ of its own tier (declare the type instead): $rest"
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.cpp' .)

if [ "$faults" -gt 0 ]; then
  echo "check_includes: $faults include(s) point the wrong way (see the order at the top of scripts/check_includes.sh)" >&2
  exit 1
fi
