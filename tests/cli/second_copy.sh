#!/bin/sh
# A second copy of the game on a data folder in use says so and leaves, touching
# nothing; a copy killed outright leaves no lock behind; a bot run beside the
# player's game keeps to its own autoplay/ folder and is not refused.
set -eu
. "$(dirname "$0")/game_run.sh"
dir="$tmp"

# The first copy: $running, killed at the end should the script stop before.
"$game" --headless --paced --frames 100000000 --data-dir "$dir" > /dev/null 2>&1 &
first=$!
running=$first
wait_for_lock "$dir" "$first" "the first copy never took the folder"
for _ in $(seq 1 600); do [ -s "$dir/saved_data.json" ] && break; sleep 0.1; done
saved="$(cat "$dir/saved_data.json")"

status=0
"$game" --headless --frames 1 --data-dir "$dir" > "$dir/out" 2> "$dir/err" || status=$?
[ "$status" -eq 3 ] || fail "the second copy exited with $status, not 3"
grep -q "another copy of the game (process $first) is using the data folder \"$dir\"" "$dir/err" ||
  { cat "$dir/err"; fail "the second copy did not say who holds the folder"; }
[ "$(cat "$dir/saved_data.json")" = "$saved" ] || fail "the second copy touched the save"

"$game" --autoplay --levels 1 --seed 3 --data-dir "$dir" > /dev/null 2>&1 ||
  fail "a bot run beside the game was refused"

kill -9 "$first"
wait "$first" 2>/dev/null || true
running=""
"$game" --headless --frames 1 --data-dir "$dir" > /dev/null 2> "$dir/err" ||
  { cat "$dir/err"; fail "the lock of a killed copy blocked the next start"; }
echo "PASS"
