#!/usr/bin/env bash
# Prints what a cold build of the "ci" preset costs: the CPU seconds (user + system of
# ninja and every compiler and linker it ran) of a build from scratch in a fresh folder
# with the compiler cache off, and its 20 costliest steps (from ninja's log: the seconds
# each took, which at a few jobs is close to its CPU time).
#   scripts/build-cost.sh [-j JOBS] [TARGET ...]   build into build/cost (default 3 jobs)
#   scripts/build-cost.sh --log FILE               only the costliest steps of a .ninja_log
# The machine may be busy: CPU seconds are the figure to compare, not the wall time.
set -euo pipefail
cd "$(dirname "$0")/.."

costliest() {
  # Each command once (a step with several outputs is logged per output), the latest run;
  # awk, not head, takes the first 20: head would end the pipe early and fail it.
  awk -F'\t' '!/^#/ { cost[$5] = ($2 - $1) / 1000; name[$5] = $4 }
    END { for (h in cost) printf "%8.1f s  %s\n", cost[h], name[h] }' "$1" | sort -rn | awk 'NR <= 20'
}

if [ "${1:-}" = "--log" ]; then
  echo "costliest steps of $2:"
  costliest "$2"
  exit 0
fi

jobs=3
if [ "${1:-}" = "-j" ]; then
  jobs=$2
  shift 2
fi
dir=build/cost
rm -rf "$dir"
export CCACHE_DISABLE=1
cmake --preset ci -B "$dir" >/dev/null
times=$(mktemp)
trap 'rm -f "$times"' EXIT
start=$(date +%s)
/usr/bin/time -o "$times" -f "%U %S" ninja -C "$dir" -j"$jobs" "$@" >"$dir/build.log" 2>&1 || {
  tail -20 "$dir/build.log"
  echo "build-cost: the build failed (see $dir/build.log)" >&2
  exit 1
}
wall=$(($(date +%s) - start))
read -r user sys <"$times"
steps=$(grep -c '^\[' "$dir/build.log" || true)
echo "cold build (-j$jobs, no compiler cache, $steps steps): $(awk -v u="$user" -v s="$sys" \
  'BEGIN { printf "%.0f CPU seconds (user %.0f, system %.0f) = %.1f CPU minutes", u + s, u, s, (u + s) / 60 }'), ${wall} s of wall time"
echo "on two otherwise idle cores that is about $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.0f", (u + s) / 120 }') minutes of building"
echo "costliest steps:"
costliest "$dir/.ninja_log"
