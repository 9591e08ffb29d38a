#!/bin/sh
# Ctrl-C, kill, a closed terminal and Ctrl-\ stop a run cleanly: a bot run writes
# the report of the levels it finished and its log holds each of them; the window
# game saves and leaves its log whole, as a closed window does.
set -eu
game="$1"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
root="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The game holds its data folder (the lock file names it) once the signals are caught.
wait_for_lock() {
  for _ in $(seq 1 600); do
    [ "$(cat "$1/tilerush.lock" 2>/dev/null)" = "$2" ] && return 0
    sleep 0.1
  done
  fail "the game never started"
}

# Sends $2 to the running game $pid and checks that it stopped with 128 + the signal.
stop_with() {
  kill -"$2" "$pid"
  status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq "$1" ] || fail "SIG$2: exit status $status, not $1"
}

for case in INT:130 TERM:143 HUP:129 QUIT:131; do
  sig="${case%%:*}"
  dir="$root/bot-$sig"
  mkdir "$dir"
  "$game" --autoplay --levels 1000000 --seed 5 --data-dir "$dir" --report "$dir/report.json" \
    > "$dir/out" 2> "$dir/err" &
  pid=$!
  wait_for_lock "$dir/autoplay" "$pid"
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
  "$game" --data-dir "$dir" > /dev/null 2> "$dir/err" &
  pid=$!
  wait_for_lock "$dir" "$pid"
  sleep 1
  stop_with "${case#*:}" "$sig"
  grep -q "Loading $dir/saved_data.json" "$dir/tilerush.log" || fail "window, SIG$sig: the log is not whole"
  [ -s "$dir/saved_data.json" ] || fail "window, SIG$sig: nothing saved"
done
echo "PASS"
