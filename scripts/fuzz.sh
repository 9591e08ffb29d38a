#!/usr/bin/env bash
# Builds the libFuzzer targets (clang-asan preset) and runs each one for a while.
#
#   ./scripts/fuzz.sh                 every target for 15 s (the CI smoke run)
#   ./scripts/fuzz.sh 600 section     one target for 10 minutes
#
# Each run starts from the seed corpus in fuzz/corpus/<target>/ plus what earlier
# runs found (build/clang-asan/fuzz-corpus/<target>/, outside the tree). A crash, a
# sanitizer report or a hang fails the script; the input that caused it is left in
# build/clang-asan/fuzz-artifacts/ and the end of the fuzzer's output is printed.
# Without clang the script says so and succeeds, so machines without it still pass.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-15}"
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(save save_file prefs content camera figure sounds section abtests locale layout wav png)

if ! command -v clang++ > /dev/null; then
  echo "fuzz: clang++ is not installed; the fuzz targets are skipped"
  exit 0
fi
# The build's output is kept, and shown when it fails (a quiet failure tells CI nothing).
mkdir -p build
if ! cmake --preset clang-asan > build/fuzz-build.log 2>&1 ||
  ! cmake --build --preset clang-asan --target fuzz_all -j "${FUZZ_JOBS:-8}" >> build/fuzz-build.log 2>&1; then
  echo "fuzz: the clang-asan build of the fuzz targets failed:" >&2
  tail -n 40 build/fuzz-build.log >&2
  exit 1
fi

build=build/clang-asan
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
failed=0
for target in "${TARGETS[@]}"; do
  found="$build/fuzz-corpus/$target"
  mkdir -p "$found"
  log="$build/fuzz-$target.log"
  if "$build/fuzz/fuzz_$target" "$found" "fuzz/corpus/$target" -max_total_time="$SECONDS_EACH" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$artifacts/$target-" -print_final_stats=1 > "$log" 2>&1; then
    echo "fuzz: $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs in ${SECONDS_EACH} s, no fault"
  else
    echo "fuzz: $target FAILED (see $log and $artifacts):"
    tail -n 40 "$log"
    failed=1
  fi
done
exit "$failed"
