#!/bin/sh
# A screenshot run leaves without tearing its scene down: what it changed is still on
# disk (a setting tapped on the way to the picture), the log has its last lines, and
# the PNG is whole.
set -eu
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# Mesa's driver leaks and unloads before a leak report (as for the GL tests).
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 60 "$game" --data-dir "$dir" --seed 7 \
  --screenshot "$dir/shot.png" --frames 40 --at 5:tap=MainMenu/MainMenu/SettingsButton \
  --at 30:tap=MainMenu/MainMenu/Settings/Settings/Panel/Vibration/Switch > "$dir/out" 2> "$dir/err" ||
  { echo "FAIL: the screenshot run failed"; cat "$dir/err"; exit 1; }
grep -q '^screenshot: .*shot.png (540x960, 40 frames' "$dir/out" || { echo "FAIL: no report"; cat "$dir/out"; exit 1; }
grep -q '"vibrationEnabled":false' "$dir/saved_data.json" ||
  { echo "FAIL: the tapped setting is not in the save"; cat "$dir/saved_data.json"; exit 1; }
# The last line an information entry, which the log buffers until it is flushed.
[ "$(tail -n 1 "$dir/tilerush.log")" = "[info] Screenshot written: $dir/shot.png" ] ||
  { echo "FAIL: the log lost its last lines"; cat "$dir/tilerush.log"; exit 1; }
[ "$(head -c 8 "$dir/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] &&
  [ "$(tail -c 8 "$dir/shot.png" | od -An -tx1 | tr -d ' \n')" = "49454e44ae426082" ] ||
  { echo "FAIL: the PNG is not whole"; exit 1; }
echo "PASS"
