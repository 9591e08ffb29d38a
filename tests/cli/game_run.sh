# Sourced by the scripts that run the game ($1) beside other processes:
#   - SDL's headless drivers, unless the caller chose others;
#   - $tmp, a fresh folder, removed at the end, and $running, a process id killed at
#     the end when it is still set;
#   - fail MESSAGE                 prints "FAIL: MESSAGE" and stops the script;
#   - wait_for_lock DIR PID WHAT   waits (60 s at most) until process PID holds the
#                                  data folder DIR (its lock file names it); fails
#                                  saying WHAT otherwise.
game="$1"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
tmp="$(mktemp -d)"
running=""
trap '[ -n "$running" ] && kill -9 "$running" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

wait_for_lock() {
  for _ in $(seq 1 600); do
    [ "$(cat "$1/tilerush.lock" 2>/dev/null)" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$3"
}
