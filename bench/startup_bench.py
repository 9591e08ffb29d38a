#!/usr/bin/env python3
"""Start-up of the game, measured from outside: spawns the binary again and again.

  bench/startup_bench.py [--runs N] [--size WxH] BINARY [BINARY ...]

For each binary, in turns (one run of each, then the next round), so that the load of
a shared machine falls on all of them alike:
  window      `tilerush --window WxH --frames 1`: a window opens on the main menu and
              the game quits after its first frame; "first_frame_ms" is what the game
              prints (from the start of main to the first frame on the screen),
              "window_run_ms" the whole run, exec to exit
  screenshot  `tilerush --screenshot FILE --frames 1`: start, one frame offscreen, the
              PNG, exit ("screenshot_run_ms")
and the medians over the runs. Targets: first frame at most 80 ms, the screenshot run
at most 120 ms (docs/benchmarks.md). SDL_VIDEODRIVER is left as it is (a window on
the desktop); set it to "offscreen" on a machine without a display. The bot's own
save folder keeps the runs off the player's save.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def run(command, env):
    began = time.perf_counter()
    done = subprocess.run(command, env=env, capture_output=True, text=True, check=False)
    wall = (time.perf_counter() - began) * 1000.0
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return wall, done.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--size", default="540x960")
    parser.add_argument("binaries", nargs="+")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    results = {b: {"first_frame_ms": [], "window_run_ms": [], "screenshot_run_ms": []} for b in args.binaries}
    with tempfile.TemporaryDirectory(prefix="tilerush-startup-") as folder:
        env = dict(os.environ, TILERUSH_DATA_DIR=folder)
        shot = os.path.join(folder, "shot.png")
        for _ in range(args.runs):
            for binary in args.binaries:
                wall, out = run([binary, "--window", args.size, "--frames", "1"], env)
                found = re.search(r"first frame: ([0-9.]+) ms", out)
                if found is None:
                    sys.exit(f"{binary} did not say when its first frame was drawn:\n{out}")
                results[binary]["first_frame_ms"].append(float(found.group(1)))
                results[binary]["window_run_ms"].append(wall)
                wall, _ = run([binary, "--screenshot", shot, "--frames", "1"], env)
                results[binary]["screenshot_run_ms"].append(wall)
    for binary, figures in results.items():
        print(binary)
        for name, values in figures.items():
            print(f"  {name:18} median {statistics.median(values):7.1f}  (min {min(values):.1f}, "
                  f"max {max(values):.1f}, {len(values)} runs)")


if __name__ == "__main__":
    main()
