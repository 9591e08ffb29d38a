#!/bin/sh
# Ctrl-C, kill, a closed terminal and Ctrl-\ stop a run cleanly: a bot run writes
# the report of the levels it finished and its log holds each of them; the window
# game saves and leaves its log whole, as a closed window does.
set -eu
. "$(dirname "$0")/game_run.sh"
root="$tmp"

# Sends $2 to the running game $running and checks that it stopped with 128 + the signal.
stop_with() {
  kill -"$2" "$running"
  status=0
  wait "$running" || status=$?
  running=""
  [ "$status" -eq "$1" ] || fail "SIG$2: exit status $status, not $1"
}

for case in INT:130 TERM:143 HUP:129 QUIT:131; do
  sig="${case%%:*}"
  dir="$root/bot-$sig"
  mkdir "$dir"
  "$game" --autoplay --levels 1000000 --seed 5 --data-dir "$dir" --report "$dir/report.json" \
    > "$dir/out" 2> "$dir/err" &
  running=$!
  # The game holds its data folder once the signals are caught.
  wait_for_lock "$dir/autoplay" "$running" "the game never started"
  sleep 1
  stop_with "${case#*:}" "$sig"
  grep -q "stopped by SIG$sig" "$dir/err" || fail "SIG$sig: no word of the stop"
  [ -s "$dir/report.json" ] || fail "SIG$sig: no report"
  levels=$(grep -c '"level":' "$dir/report.json") || levels=0  # none finished on a slow machine
  logged=$(grep -c '"call":"GameFinished"' "$dir/autoplay/tilerush.log") || logged=0
  [ "$levels" -eq "$logged" ] || fail "SIG$sig: the report has $levels levels, the log $logged"
  grep -q "played $levels levels" "$dir/out" || fail "SIG$sig: no summary line"
done

for case in HUP:129 QUIT:131 TERM:143; do
  sig="${case%%:*}"
  dir="$root/window-$sig"
  mkdir "$dir"
  # A sanitizer build's leak report cannot tell Mesa's allocations from ours (its driver
  # is unloaded before the report): the window runs go without it, like the drawing
  # test suites.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$game" --data-dir "$dir" > /dev/null 2> "$dir/err" &
  running=$!
  wait_for_lock "$dir" "$running" "the game never started"
  sleep 1
  stop_with "${case#*:}" "$sig"
  grep -q "Loading $dir/saved_data.json" "$dir/tilerush.log" || fail "window, SIG$sig: the log is not whole"
  [ -s "$dir/saved_data.json" ] || fail "window, SIG$sig: nothing saved"
done
echo "PASS"
