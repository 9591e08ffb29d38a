#!/usr/bin/env bash
# The include-direction check: passes on the project, and fails on a small tree
# for each kind of wrong include while naming the offending file.
set -euo pipefail
check="$(dirname "$0")/../../scripts/check_includes.sh"
"$check" >/dev/null

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

expect_fault() {  # <file> <include line> <text the report must hold>
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/$(dirname "$1")"
  printf '%s\n' "$2" >"$tree/$1"
  if out=$("$check" "$tree" 2>&1); then
    echo "not refused: $1: $2" >&2
    exit 1
  fi
  grep -qF "$3" <<<"$out" || { echo "report lacks '$3': $out" >&2; exit 1; }
}
expect_pass() {  # <file> <include line>
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/$(dirname "$1")"
  printf '%s\n' "$2" >"$tree/$1"
  "$check" "$tree" || { echo "refused: $1: $2" >&2; exit 1; }
}

expect_fault base/a.h '#include "core/section.h"' "base/a.h includes core/"
expect_fault core/a.cpp '#include "app/app_controller.h"' "core/a.cpp includes app/"
expect_fault platform/a.cpp '#include "toolkit/data/json_read.h"' "platform/a.cpp includes toolkit/"
expect_fault arena/a.h '#include "characters/character.h"' "header including characters/"
expect_fault ai/a.cpp '#include <SDL.h>' "only the platform layer"
expect_fault toolkit/a.cpp '  #  include "content/report.h"' "toolkit/a.cpp includes content/"
expect_pass arena/a.cpp '#include "characters/character.h"'
expect_pass scenes/a.cpp '#include "content/report.h"'
expect_fault app/a.cpp '#include "ui/ui_menu.h"' "app/a.cpp includes ui/"
expect_pass platform/a.cpp '#include <SDL.h>'
# Ways round the folder names: a relative path, a library header outside platform/.
expect_fault platform/log/a.cpp '#include "../scenes/race_runner.h"' "platform/log/a.cpp includes scenes/"
expect_fault platform/log/a.cpp '#include "../../../outside.h"' "a file outside the source folders"
expect_fault arena/tile.cpp '#include <imgui.h>' "only the platform layer"
expect_fault core/a.cpp '#include <ft2build.h>' "only the platform layer"
expect_fault core/a.cpp '#include <hb.h>' "only the platform layer"
expect_fault ui/a.cpp '#include <box2d/box2d.h>' "only the platform layer"
expect_fault toolkit/ui/a.cpp '#include "../../content/report.h"' "toolkit/ui/a.cpp includes content/"
expect_pass core/a.cpp '#include "../arena/tile.h"'
expect_pass platform/log/a.cpp '#include "log_file.h"'
expect_pass platform/a.cpp '#include <imgui.h>'
echo "check_includes: all cases behave"
