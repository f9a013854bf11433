#!/usr/bin/env bash
# Builds the libFuzzer harnesses (the "fuzz" preset: clang, AddressSanitizer, UBSan; only
# the harnesses and what they link) and runs each for the given seconds (default 60).
# Each harness starts from its seed corpus in the source tree and keeps what it learns in
# build/fuzz/corpus/<harness>/; a crash, leak or sanitizer report is saved in
# build/fuzz/findings/<harness>/ and makes the script fail.
#   scripts/fuzz.sh [seconds] [harness ...]
# FUZZ_PARALLEL (default: the number of cores) harnesses run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
seconds=${1:-60}
shift || true
only=("$@")

cmake --preset fuzz >/dev/null
build=build/fuzz
ninja -C "$build" -j"${FUZZ_JOBS:-4}" zt_fuzzers

# FUZZ_SKIP="name ..." leaves harnesses out of a run.
skip=(${FUZZ_SKIP:-})
jobs=${FUZZ_PARALLEL:-$(nproc)}

run_one() {
  local harness=$1 seeds=$2
  local corpus=$build/corpus/$harness findings=$build/findings/$harness
  mkdir -p "$corpus" "$findings"
  local seedArgs=()
  [ "$seeds" != "-" ] && seedArgs=("$seeds")
  # A temporary folder of the run's own: a harness that ends on a finding or a time-out
  # leaves its files there, and the folder goes when the run ends.
  local scratch
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/zt-fuzz-run-XXXXXX")
  if (cd "$findings" && TMPDIR=$scratch ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 QT_QPA_PLATFORM=offscreen \
      LSAN_OPTIONS="suppressions=$top/tests/fuzz/lsan.supp" \
      "$top/$build/bin/$harness" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 "$top/$corpus" "${seedArgs[@]}" >"$top/$findings/log.txt" 2>&1); then
    echo "== $harness: ${seconds} s, $(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$findings/log.txt" | grep -oE '[0-9]+$') runs"
    # libFuzzer keeps an input that took 10 s or more as slow-unit-*: no fault by itself
    # under the sanitizers, but worth a look.
    local slow
    slow=$(find "$findings" -maxdepth 1 -name 'slow-unit-*' | wc -l)
    if [ "$slow" -gt 0 ]; then
      echo "== $harness: $slow input(s) took 10 s or more: $findings/slow-unit-*"
      touch "$findings/SLOW"
    fi
  else
    echo "== $harness: FINDING: see $findings/log.txt and the crash-* / leak-* / timeout-* / oom-* files beside it"
    grep -m3 -E "ERROR: |runtime error|SUMMARY" "$findings/log.txt" | sed 's/^/   /' || true
    touch "$findings/FAILED"
  fi
  rm -rf "$scratch"
}

top=$PWD
ran=()
running=0
while read -r harness seeds; do
  [ -n "$harness" ] || continue
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $harness "* ]]; then
    continue
  fi
  if [[ " ${skip[*]} " == *" $harness "* ]]; then
    echo "== $harness: left out of this run (FUZZ_SKIP)"
    continue
  fi
  rm -f "$build/findings/$harness/FAILED" "$build/findings/$harness/SLOW" "$build/findings/$harness"/slow-unit-*
  ran+=("$harness")
  # Several harnesses at a time, each on its own core: the wall time is what CI pays.
  run_one "$harness" "$seeds" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done < "$build/fuzzers.txt"
wait

# A name that is no harness ran nothing: that is no pass.
unknown=()
for name in "${only[@]}"; do
  [[ " ${ran[*]} ${skip[*]} " == *" $name "* ]] || unknown+=("$name")
done
if [ ${#unknown[@]} -gt 0 ]; then
  echo "no harness of that name: ${unknown[*]} (the harnesses: $(cut -d' ' -f1 "$build/fuzzers.txt" | tr '\n' ' '))" >&2
  exit 2
fi

failed=()
slow=()
for harness in "${ran[@]}"; do
  [ -e "$build/findings/$harness/FAILED" ] && failed+=("$harness")
  [ -e "$build/findings/$harness/SLOW" ] && slow+=("$harness")
done
if [ ${#slow[@]} -gt 0 ]; then
  echo "inputs of 10 s or more (kept, not failing the run) in: ${slow[*]}"
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "every harness ran ${seconds} s without a finding"
