#!/usr/bin/env bash
# Runs every benchmark (each *_bench program in build/ci/bin, with the arguments it needs
# below) pinned to two cores under the test environment (a private X server and sound
# server), one after another, and prints one table from the "bench <name> baseline=...
# ratio=... goal=... pass=yes|no" lines they print. Fails when a row fails, a benchmark
# exits non-zero or prints no such line.
#   scripts/bench-all.sh [name ...]     only the named benchmarks (e.g. share_bench)
# BENCH_CPUS (default 0,1) are the cores; BENCH_TIMEOUT (default 1800) the seconds one run
# may take. Each run's whole output is kept in build/ci/bench/<run>.log.
set -uo pipefail
cd "$(dirname "$0")/.."
bin=build/ci/bin
logs=build/ci/bench
cpus=${BENCH_CPUS:-0,1}
limit=${BENCH_TIMEOUT:-1800}
mkdir -p "$logs"

# The runs of a benchmark: one line each, the arguments after the program's name. A
# benchmark not listed runs once without arguments.
runs_of() {
  case "$1" in
    share_bench) printf '%s\n' "" "--record" ;;
    video_bench) printf '%s\n' "" "--receive 4" ;;
    *) printf '%s\n' "" ;;
  esac
}

mapfile -t benches < <(find "$bin" -maxdepth 1 -name '*_bench' -type f -perm -u+x -printf '%f\n' | sort)
if [ "$#" -gt 0 ]; then
  wanted=("$@")
  selected=()
  for b in "${benches[@]}"; do
    [[ " ${wanted[*]} " == *" $b "* ]] && selected+=("$b")
  done
  benches=("${selected[@]}")
fi
if [ "${#benches[@]}" -eq 0 ]; then
  echo "bench-all: no benchmark in $bin (build first: ninja -C build/ci)" >&2
  exit 1
fi

rows=()
failed=0
for b in "${benches[@]}"; do
  while IFS= read -r args; do
    label=$b${args:+ $args}
    log=$logs/$(echo "$label" | tr ' /' '__').log
    echo "== $label" >&2
    # shellcheck disable=SC2086 # the arguments are words
    timeout --kill-after=30 "$limit" taskset -c "$cpus" \
      bash scripts/with-test-env.sh "$bin/$b" $args >"$log" 2>&1
    rc=$?
    mapfile -t lines < <(grep -E '^bench [^ ]+ ' "$log")
    if [ "${#lines[@]}" -eq 0 ]; then
      rows+=("$label|-|-|-|no (exit $rc, no result line)")
      failed=1
      continue
    fi
    for line in "${lines[@]}"; do
      name=$(awk '{print $2}' <<<"$line")
      field() { grep -oE "(^| )$1=[^ ]*" <<<"$line" | head -1 | sed "s/^ *$1=//"; }
      pass=$(field pass)
      [ "$pass" = yes ] || failed=1
      rows+=("$name|$(field baseline)|$(field ratio)|$(field goal)|$pass")
    done
    if [ "$rc" -ne 0 ]; then
      # A run that printed passing lines but failed a check or crashed still fails.
      if ! printf '%s\n' "${lines[@]}" | grep -q 'pass=no'; then
        rows+=("$label|-|-|-|no (exit $rc)")
      fi
      failed=1
    fi
  done < <(runs_of "$b")
done

echo
echo "Pinned to cores $cpus ($(nproc --all) on the machine), $(date -u '+%Y-%m-%d %H:%M UTC'):"
echo
echo "| bench | baseline | ratio | goal | pass |"
echo "|---|---|---|---|---|"
for r in "${rows[@]}"; do
  IFS='|' read -r name base ratio goal pass <<<"$r"
  echo "| $name | $base | $ratio | $goal | $pass |"
done
exit "$failed"
