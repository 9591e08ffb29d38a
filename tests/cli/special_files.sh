#!/bin/sh
# Special files where the game expects its own: a FIFO at the log's path costs the
# log only (the run goes on and says so rightly), and a damaged TILERUSH_FONT falls
# back on the default font instead of stopping the game.
set -eu
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/tilerush.log"
timeout 60 "$game" --headless --frames 5 --data-dir "$dir" > /dev/null 2> "$dir/err" ||
  { echo "FAIL: a FIFO at the log's path stopped or blocked the run"; cat "$dir/err"; exit 1; }
grep -q "not a regular file; the log is not written this run" "$dir/err" ||
  { echo "FAIL: the log's fault was not said as such"; cat "$dir/err"; exit 1; }
if grep -q "progress will not be saved" "$dir/err"; then echo "FAIL: progress said lost"; exit 1; fi
[ -s "$dir/saved_data.json" ] || { echo "FAIL: no save written"; exit 1; }
rm "$dir/tilerush.log"
echo "not a font" > "$dir/bad.ttf"
# Mesa's driver leaks and unloads before a leak report (as for the GL tests).
TILERUSH_FONT="$dir/bad.ttf" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 60 "$game" --data-dir "$dir" --screenshot "$dir/shot.png" --frames 2 \
  > /dev/null 2> "$dir/err" || { echo "FAIL: a damaged TILERUSH_FONT stopped the game"; cat "$dir/err"; exit 1; }
[ -s "$dir/shot.png" ] || { echo "FAIL: no screenshot"; exit 1; }
grep -q "the default font .* is used instead" "$dir/tilerush.log" ||
  { echo "FAIL: the font's fault is not in the log"; cat "$dir/tilerush.log"; exit 1; }
echo "PASS"
