#!/usr/bin/env bash
# Builds the libFuzzer harnesses (the "fuzz" preset: clang, AddressSanitizer, UBSan; only
# the harnesses and what they link) and runs each for the given seconds (default 60).
# Each harness starts from its seed corpus in the source tree and keeps what it learns in
# build/fuzz/corpus/<harness>/; a crash, leak or sanitizer report is saved in
# build/fuzz/findings/<harness>/ and makes the script fail.
#   scripts/fuzz.sh [seconds] [harness ...]
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
seconds=${1:-60}
shift || true
only=("$@")

cmake --preset fuzz >/dev/null
build=build/fuzz
ninja -C "$build" -j"${FUZZ_JOBS:-4}" zt_fuzzers

failed=()
while read -r harness seeds; do
  [ -n "$harness" ] || continue
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $harness "* ]]; then
    continue
  fi
  corpus=$build/corpus/$harness
  findings=$build/findings/$harness
  mkdir -p "$corpus" "$findings"
  seedArgs=()
  [ "$seeds" != "-" ] && seedArgs=("$seeds")
  echo "== $harness: ${seconds} s"
  if ! (cd "$findings" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 QT_QPA_PLATFORM=offscreen \
      "$OLDPWD/$build/bin/$harness" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 "$OLDPWD/$corpus" "${seedArgs[@]}" >"$OLDPWD/$findings/log.txt" 2>&1); then
    failed+=("$harness")
    echo "   FINDING: see $findings/log.txt and the crash-* / leak-* / timeout-* / oom-* files beside it"
    grep -m3 -E "ERROR: |runtime error|SUMMARY" "$findings/log.txt" | sed 's/^/   /' || true
  else
    grep -E "stat::number_of_executed_units" "$findings/log.txt" | sed 's/^/   /' || true
  fi
done < "$build/fuzzers.txt"

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "every harness ran ${seconds} s without a finding"
