#!/usr/bin/env bash
# Rewrites the seed corpora under fuzz/corpus/ from the starter data and the fresh
# save text, so the fuzzers start from files the game really reads. Run it after a
# data file changes shape; the corpora are kept in the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz/corpus
rm -rf "$out"
mkdir -p "$out"/{save,prefs,content,section,abtests,locale,layout}

# A file with a selector byte in front, for the targets that read several kinds.
with_selector() { { printf "\\x$(printf %02x "$1")"; cat "$2"; } > "$3"; }

printf '%s' '{"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":false}' > "$out/save/fresh.json"
printf '%s' '{"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[1,0]},"vibrationEnabled":true,"audioEnabled":false}' > "$out/save/first_level_won.json"
printf '%s' '{"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""},{"type":10,"id":""},{"type":1,"id":"skin_3"}],"values":[12,4500,880,1]},"vibrationEnabled":false,"audioEnabled":true}' > "$out/save/played.json"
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

find data/sections -name '*.json' | sort | while read -r f; do
  cp "$f" "$out/section/$(echo "${f#data/sections/}" | tr / _)"
done
for f in data/locales/*.json; do [ "$(basename "$f")" = locales.json ] || cp "$f" "$out/locale/"; done
cp data/layouts/*.json "$out/layout/"
echo "seeded $(find "$out" -type f | wc -l) files under $out"
