#!/usr/bin/env bash
# Rewrites the seed corpora under fuzz/corpus/ from the starter data and the fresh
# save text, so the fuzzers start from files the game really reads. Run it after a
# data file changes shape; the corpora are kept in the tree.
#
#   ./fuzz/seed_corpora.sh           rewrites fuzz/corpus/
#   ./fuzz/seed_corpora.sh --check   fails when fuzz/corpus/ is not what it would write (CI)
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/corpus"
mkdir -p "$out"/{save,save_file,prefs,content,camera,figure,sounds,section,abtests,locale,layout,wav,png}

# A file with a selector byte in front, for the targets that read several kinds.
with_selector() { { printf "\\x$(printf %02x "$1")"; cat "$2"; } > "$3"; }
# A little-endian number of 2 or 4 bytes.
le() { local v=$1 n=$2 i; for ((i = 0; i < n; i++)); do printf "\\x$(printf %02x $(((v >> (8 * i)) & 255)))"; done; }
# A PCM WAV file: channels, rate, bits per sample, then the bytes of its samples (hex pairs).
wav() {
  local channels=$1 rate=$2 bits=$3 samples=$4 file=$5
  local bytes=$((${#samples} / 2)) block=$((channels * bits / 8))
  {
    printf RIFF; le $((36 + bytes)) 4; printf WAVEfmt\ ; le 16 4; le 1 2; le "$channels" 2; le "$rate" 4
    le $((rate * block)) 4; le "$block" 2; le "$bits" 2; printf data; le "$bytes" 4
    local i; for ((i = 0; i < ${#samples}; i += 2)); do printf "\\x${samples:i:2}"; done
  } > "$file"
}

fresh='{"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":false}'
won='{"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[1,0]},"vibrationEnabled":true,"audioEnabled":false}'
played='{"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""},{"type":10,"id":""},{"type":1,"id":"skin_3"}],"values":[12,4500,880,1]},"vibrationEnabled":false,"audioEnabled":true}'
for dir in save save_file; do
  printf '%s' "$fresh" > "$out/$dir/fresh.json"
  printf '%s' "$won" > "$out/$dir/first_level_won.json"
  printf '%s' "$played" > "$out/$dir/played.json"
done
# The save's load also repairs: a key without its id, counts out of range.
printf '%s' '{"inventory":{"keys":[{"type":11},{"type":0,"id":""}],"values":[4.0,-1000]}}' > "$out/save_file/repairable.json"
printf '%s' '{"Varn_GorselAdapter_Current_Cohort":"A","a":1,"b":0.5}' > "$out/prefs/cohort.json"
printf '%s' '{}' > "$out/prefs/empty.json"

with_selector 0 data/core/core_def.json "$out/content/core_def"
with_selector 1 data/core/progression.json "$out/content/progression"
with_selector 2 data/characters/player.json "$out/content/player"
with_selector 3 data/characters/ai.json "$out/content/ai"
with_selector 4 data/characters/effects.json "$out/content/effects"
with_selector 5 data/ads/ads.json "$out/content/ads"
with_selector 0 data/abtests/cohorts.json "$out/abtests/cohorts"
with_selector 1 data/abtests/features.json "$out/abtests/features"
cp data/camera/camera.json "$out/camera/"
cp data/characters/figures.json "$out/figure/"
cp data/audio/sounds.json "$out/sounds/"
printf '%s' '{"stun":{"clip":"clip","volume":0.5},"wave":{"clip":"wave_launch"}}' > "$out/sounds/own_clip.json"

find data/sections -name '*.json' | sort | while read -r f; do
  cp "$f" "$out/section/$(echo "${f#data/sections/}" | tr / _)"
done
for f in data/locales/*.json; do [ "$(basename "$f")" = locales.json ] || cp "$f" "$out/locale/"; done
cp data/layouts/*.json "$out/layout/"
cp data/sprites/*.png "$out/png/"
wav 1 8000 8 80a0c0e0ffe0c0a08060402000204060 "$out/wav/mono8.wav"
wav 2 44100 16 0000000010001000f0fff0ff00000000 "$out/wav/stereo16.wav"
wav 1 22050 32 0000803f000080bf00000000 "$out/wav/mono32.wav"

if [ "$check" = 1 ]; then
  if ! diff -r "$out" fuzz/corpus > "$work/diff" 2>&1; then
    echo "seed_corpora: fuzz/corpus/ is stale; run ./fuzz/seed_corpora.sh and commit the result:" >&2
    head -n 20 "$work/diff" >&2
    exit 1
  fi
  echo "seed_corpora: fuzz/corpus/ matches the starter data"
  exit 0
fi
rm -rf fuzz/corpus
cp -r "$out" fuzz/corpus
echo "seeded $(find fuzz/corpus -type f | wc -l) files under fuzz/corpus"
