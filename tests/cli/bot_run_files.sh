#!/bin/sh
# A bot run writes its log, events and progress under autoplay/ of the data folder,
# never beside the player's files, and its report in one piece.
set -eu
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
echo '{"earlier": "report"}' > "$dir/report.json"
"$game" --autoplay --levels 1 --seed 3 --data-dir "$dir" --report "$dir/report.json" > /dev/null
for f in tilerush.log sdk_events.jsonl prefs.json autoplay_saved_data.json; do
  if [ -e "$dir/$f" ]; then echo "FAIL: the bot run wrote the player's $f"; exit 1; fi
done
[ -s "$dir/autoplay/tilerush.log" ] || { echo "FAIL: no log of the bot run"; exit 1; }
grep -q '"levels"' "$dir/report.json" || { echo "FAIL: the report was not written"; exit 1; }
# A report that cannot be written fails the run and says why.
if "$game" --autoplay --levels 1 --seed 3 --data-dir "$dir" --report "$dir/missing/report.json" > /dev/null 2> "$dir/err"; then
  echo "FAIL: an unwritable report passed"; exit 1
fi
grep -q "cannot write the report" "$dir/err" || { echo "FAIL: no reason given"; cat "$dir/err"; exit 1; }
echo "PASS"
