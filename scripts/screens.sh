#!/usr/bin/env bash
# Takes the eight screens a player sees (menu, race start, mid-race, wave, elimination,
# victory, game over, settings) as PNGs into one folder, each from a fresh data folder so
# that a run repeats; with a second folder, composes the before/after sheet of both.
#
#   scripts/screens.sh OUT_DIR [SIZE]                      the shots (SIZE: 540x960 by default)
#   WAVE_FRAME=330 ELIMINATION_FRAME=1525 VICTORY_FRAME=1830 scripts/screens.sh OUT_DIR
#                                                          the moments at other frames (a race
#                                                          that plays differently: the first
#                                                          sheet's "before" shots used these)
#   scripts/screens.sh --sheet BEFORE_DIR AFTER_DIR SHEET  one PNG: a row of before, a row of after
#
# Needs a built game (build/dev/tilerush, or TILERUSH_BIN) and, for the sheet, ImageMagick's montage.
set -euo pipefail
cd "$(dirname "$0")/.."
SHOTS=(menu race-start mid-race wave elimination victory game-over settings)

if [[ "${1:-}" == "--sheet" ]]; then
  before=$2 after=$3 sheet=$4
  font=${SHEET_FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf}
  files=()
  for dir in "$before" "$after"; do
    for shot in "${SHOTS[@]}"; do files+=("$dir/$shot.png"); done
  done
  montage "${files[@]}" -tile 8x2 -geometry 270x480+6+6 -background '#20222E' "$sheet"
  # The row names at the left, the shot names on top.
  convert "$sheet" -font "$font" -gravity northwest -background '#20222E' -splice 120x40 -fill white -pointsize 22 \
    -annotate +8+150 'BEFORE' -annotate +8+640 'AFTER' "$sheet"
  x=130
  args=()
  for shot in "${SHOTS[@]}"; do args+=(-annotate "+$x+10" "$shot"); x=$((x + 282)); done
  convert "$sheet" -font "$font" -gravity northwest -fill white -pointsize 20 "${args[@]}" "$sheet"
  echo "sheet: $sheet"
  exit 0
fi

out=${1:?usage: scripts/screens.sh OUT_DIR [SIZE]}
size=${2:-540x960}
bin=${TILERUSH_BIN:-build/dev/tilerush}
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
shot() {
  local name=$1
  shift
  local data
  data=$(mktemp -d)
  "$bin" --data-dir "$data" --window "$size" --seed 11 --screenshot "$out/$name.png" "$@" >/dev/null
  rm -rf "$data"
}
shot menu --frames 40 &
shot race-start --frames 90 --autoplay &
shot mid-race --frames 1200 --autoplay &
shot wave --frames "${WAVE_FRAME:-845}" --autoplay &
wait
shot elimination --frames "${ELIMINATION_FRAME:-1265}" --autoplay &
shot victory --frames "${VICTORY_FRAME:-1590}" --autoplay &
shot game-over --frames 400 --at 5:tap=MainMenu/MainMenu/Play --at 300:lose &
shot settings --frames 40 --at 5:tap=MainMenu/MainMenu/SettingsButton &
wait
echo "shots: $out"
