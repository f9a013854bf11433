#!/usr/bin/env bash
# Hostile sequence counts against a meeting run started through the launcher: the test
# control server calls the run's member call-back (updateAppStatus, two short lists) with
# a list count the bytes after it cannot hold. Cases:
#   - a count of 2^30 shorts in five bytes (its 32-bit product with the element size
#     wraps: an unmended reader allocates 2 GiB);
#   - the count of the committed fuzz finding tests/fuzz/ice/corpus/media_records/
#     page_count_wraps (its bytes after the selector byte).
# Checks: the run loads the Ice run time of its own program folder; each call ends in the
# run time's marshal exception (the run refuses it as an unknown local exception), the
# fastest of three within 100 ms; the run's peak memory grows by under 50 MB; the run
# still serves a sound call afterwards.
#
#   tests/ice/scenarios/run-hostile-counts.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (log, the server's request log) and prints it.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
. "$repo/tests/peers/meeting-run.sh"
meeting_run_need_display "$repo" "$0" "$build"
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-counts-XXXXXX")
meet=4357

cleanup() {
  local code=$? crashed=1
  meeting_run_stop "$work/run"
  # Once the run has ended: a sanitizer build's leak check runs at its end.
  meeting_run_crashed "$work" && crashed=0
  ZT_PEERS_BIN=$bin "$repo/tests/peers/peers.sh" stop "$work/peers" >/dev/null 2>&1
  if [ "${ZT_KEEP_DIR:-0}" = 1 ]; then echo "work folder: $work"; else rm -rf "$work"; fi
  [ $crashed = 0 ] && exit 1
  exit "$code"
}
trap cleanup EXIT
rc=0
fail() { echo "FAILED: $*" >&2; rc=1; }

peers_start "$repo" "$bin" "$work/peers" "" "" --no-portal || exit 1
query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }

meeting_run_start "$bin" "$work/run" 102 Lena "$ACSSVR" $meet
meeting_run_wait_login "$work/run" 90 || { echo "the run did not log in" >&2; exit 1; }
pid=$(cat "$work/run/run.pid")

ice_lib=$(awk '$6 ~ /\/libIce\.so/ { print $6; exit }' "/proc/$pid/maps")
[ "$ice_lib" = "$work/run/libIce.so.37" ] ||
  fail "the run loads the Ice run time from ${ice_lib:-nowhere}, not from its program folder"

term=
for _ in $(seq 1 100); do
  term=$(query members | awk '$2 == "Lena" { print $1; exit }')
  [ -n "$term" ] && break
  sleep 0.1
done
[ -n "$term" ] || { echo "the run has no seat in the meeting" >&2; exit 1; }

peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"; }
before_kb=$(peak_kb)

finding=$repo/tests/fuzz/ice/corpus/media_records/page_count_wraps
finding_count=$(tail -c +2 "$finding" | od -An -tx1 | tr -d ' \n')
cases=("wrapping count|ff00000040" "committed finding|$finding_count")
for c in "${cases[@]}"; do
  name=${c%%|*}
  bytes=${c#*|}
  for _ in 1 2 3; do
    answer=$(query member "$term" ConferenceCallback.updateAppStatus "raw:$bytes" "") ||
      { fail "$name: the run never answered"; continue 2; }
    [ "$answer" = "exception ::Ice::UnknownLocalException" ] ||
      { fail "$name: the run answered \"$answer\""; continue 2; }
  done
  lines=$(query requests | grep -F "memberCallback $term \"ConferenceCallback.updateAppStatus\" \"raw:$bytes,\"")
  if ! grep -q "refusal=.*MarshalException\|refusal=.*UnmarshalOutOfBounds" <<<"$lines"; then
    fail "$name: the refusal is no marshal exception: $(head -n 1 <<<"$lines")"
  fi
  fastest=$(grep -oE 'took=[0-9]+ms' <<<"$lines" | tr -dc '0-9\n' | sort -n | head -n 1)
  echo "$name ($bytes): refused, fastest of three in ${fastest:-?} ms"
  [ -n "$fastest" ] && [ "$fastest" -lt 100 ] || fail "$name: no refusal within 100 ms"
done

after_kb=$(peak_kb)
grown_kb=$((after_kb - before_kb))
echo "peak memory of the run: $before_kb kB before, $after_kb kB after"
[ "$grown_kb" -lt $((50 * 1024)) ] || fail "the run's peak memory grew by $grown_kb kB"

answer=$(query member "$term" ConferenceCallback.updateAppStatus "$term" "")
[ "$answer" = "" ] || fail "the run refused a sound call afterwards: \"$answer\""
exit $rc
