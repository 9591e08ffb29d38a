#!/usr/bin/env bash
# Runs every benchmark binary of a build and prints one table of all results.
#
#   bench/run_all.sh [preset] [--only=name,name...] [benchmark options...]
#
# The preset names the build folder build/<preset>/bench/ (default: dev); build
# it first, this script builds nothing. Each binary runs 5 repetitions (unless
# the benchmark fixes its own) and reports medians and means; --only picks
# binaries by name (e.g. --only=race_bench,save_bench), further options go to
# every binary unchanged (e.g. --benchmark_filter=Pool). The exit status is
# non-zero when a binary fails or a benchmark reports an error.

set -uo pipefail

preset="dev"
if [[ $# -gt 0 && "$1" != -* ]]; then
  preset="$1"
  shift
fi
only=""
if [[ $# -gt 0 && "$1" == --only=* ]]; then
  only=",${1#--only=},"
  shift
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build/$preset/bench"
if [[ ! -d "$dir" ]]; then
  echo "run_all.sh: no folder $dir; build the '$preset' preset first" >&2
  exit 2
fi

binaries=()
for f in "$dir"/*; do
  [[ -f "$f" && -x "$f" ]] || continue
  [[ -z "$only" || "$only" == *",$(basename "$f"),"* ]] && binaries+=("$f")
done
if [[ ${#binaries[@]} -eq 0 ]]; then
  echo "run_all.sh: no benchmark binaries${only:+ named ${only//,/ }}in $dir" >&2
  exit 2
fi

# Headless: no sound card, no window.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

status=0
results=()
for bin in "${binaries[@]}"; do
  name="$(basename "$bin")"
  echo "running $name ..." >&2
  if "$bin" --benchmark_format=json --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" \
      >"$out/$name.json" 2>"$out/$name.err"; then
    results+=("$out/$name.json")
  else
    echo "run_all.sh: $name failed (exit $?):" >&2
    sed 's/^/  /' "$out/$name.err" >&2
    status=1
    [[ -s "$out/$name.json" ]] && results+=("$out/$name.json")
  fi
done
[[ ${#results[@]} -eq 0 ]] && exit 1

if command -v python3 >/dev/null 2>&1; then
  python3 - "${results[@]}" <<'PY'
import json, os, sys

STANDARD = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
            "repetition_index", "threads", "aggregate_name", "aggregate_unit", "iterations", "real_time",
            "cpu_time", "time_unit", "label", "error_occurred", "error_message"}

def fmt(v):
    if isinstance(v, float):
        if v == 0: return "0"
        if abs(v) >= 100: return f"{v:.0f}"
        if abs(v) < 0.01: return f"{v:.3g}"
        return f"{v:.3g}"
    return str(v)

rows, failed = [], False
for path in sys.argv[1:]:
    binary = os.path.basename(path)[:-len(".json")]
    if os.path.getsize(path) == 0:
        continue  # nothing matched the options given
    try:
        with open(path) as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        rows.append((binary, "(unreadable output)", "", "", str(e))); failed = True
        continue
    runs = {}
    for b in data.get("benchmarks", []):
        r = runs.setdefault(b.get("run_name", b["name"]), {})
        if b.get("error_occurred"):
            r["error"] = b.get("error_message", "error")
        kind = b.get("aggregate_name") if b.get("run_type") == "aggregate" else "iteration"
        r.setdefault(kind, b)
    for run_name, r in runs.items():
        if "error" in r:
            rows.append((binary, run_name, "", "", "ERROR: " + r["error"])); failed = True
            continue
        med = r.get("median") or r.get("iteration")
        mean = r.get("mean") or med
        if med is None: continue
        unit = med.get("time_unit", "ns")
        counters = " ".join(f"{k}={fmt(v)}" for k, v in med.items()
                            if k not in STANDARD and isinstance(v, (int, float)))
        rows.append((binary, run_name, f"{fmt(med['real_time'])} {unit}", f"{fmt(mean['real_time'])} {unit}", counters))

head = ("binary", "benchmark", "median", "mean", "counters")
widths = [max(len(str(row[i])) for row in rows + [head]) for i in range(4)]
line = lambda row: "  ".join([str(row[0]).ljust(widths[0]), str(row[1]).ljust(widths[1]),
                              str(row[2]).rjust(widths[2]), str(row[3]).rjust(widths[3]), str(row[4])]).rstrip()
print(line(head))
print("  ".join("-" * w for w in widths) + "  --------")
for row in rows: print(line(row))
sys.exit(1 if failed else 0)
PY
  [[ $? -ne 0 ]] && status=1
else
  # Without python3: Google Benchmark writes one field per line, which awk can follow.
  printf '%-16s  %-48s  %14s  %14s  %s\n' binary benchmark median mean counters
  for path in "${results[@]}"; do
    awk -v binary="$(basename "$path" .json)" '
      function num(v) { v += 0; return (v >= 100 || v <= -100) ? sprintf("%.0f", v) : sprintf("%.3g", v) }
      function flush() {
        if (run == "") return
        if (err != "") { bad = 1; line[run] = "ERROR: " err }
        else if (agg == "median" || agg == "") { med[run] = num(rt) " " unit; ctr[run] = counters }
        else if (agg == "mean") mean[run] = num(rt) " " unit
        if (!(run in seen)) { seen[run] = 1; order[++n] = run }
        run = agg = rt = unit = err = counters = ""
      }
      /^ *"benchmarks"/ { inside = 1 }
      !inside { next }
      /^ *\{/ { flush() }
      {
        line0 = $0; sub(/^ *"/, "", line0); key = line0; sub(/".*/, "", key)
        value = line0; sub(/^[^:]*: */, "", value); sub(/,$/, "", value); gsub(/"/, "", value)
      }
      key == "run_name" { run = value; next }
      key == "aggregate_name" { agg = value; next }
      key == "real_time" { rt = value; next }
      key == "time_unit" { unit = value; next }
      key == "error_message" { err = value; next }
      key ~ /^(name|family_index|per_family_instance_index|run_type|repetitions|repetition_index|threads|aggregate_unit|iterations|cpu_time|label|error_occurred)$/ { next }
      value ~ /^-?[0-9.eE+-]+$/ { counters = counters (counters == "" ? "" : " ") key "=" num(value) }
      END {
        flush()
        for (i = 1; i <= n; ++i) {
          r = order[i]
          if (r in line) printf "%-16s  %-48s  %14s  %14s  %s\n", binary, r, "", "", line[r]
          else printf "%-16s  %-48s  %14s  %14s  %s\n", binary, r, med[r], (r in mean ? mean[r] : med[r]), ctr[r]
        }
        exit bad
      }' "$path" || status=1
  done
fi
exit $status
