#!/usr/bin/env bash
# Fails when a source file differs from the project's .clang-format.
# Fix with: clang-format -i <file> (or the list this prints).
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=()
for d in src tests bench fuzz; do [ -d "$d" ] && dirs+=("$d"); done
mapfile -t files < <(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "check_format: the files above differ from .clang-format (run clang-format -i on them)" >&2
  exit 1
fi
