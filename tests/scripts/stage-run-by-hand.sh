#!/usr/bin/env bash
# Runs a meeting by hand as docs/running-by-hand.md says: starts the local test servers,
# stages a program folder with scripts/stage-run.sh, starts the meeting run from it with
# the launcher, waits for its login line, ends it with "-stop" and stops the servers. The
# run gets a single-instance block of its own, as every test's runs do.
#
#   tests/scripts/stage-run-by-hand.sh [build dir]
# Exit code 0 when the run logged in and ended on "-stop".
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd) || exit 1
. "$repo/tests/peers/meeting-run.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-by-hand-XXXXXX")
export ZT_PEERS_BIN=$build/bin ZT_STAGE_BIN=$build/bin ZT_PEERS_WATCH_PID=$$
export ZENTOR_INSTANCE_BLOCK=zt-by-hand-$$
run_pid=
cleanup() {
  [ -n "$run_pid" ] && kill -KILL "$run_pid" 2>/dev/null
  "$repo/tests/peers/peers.sh" stop "$work/peers" >/dev/null 2>&1
  rm -rf "$work"
  instance_block_remove "$ZENTOR_INSTANCE_BLOCK"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  tail -20 "$work/program/log/ZTMeeting.log" >&2 2>/dev/null
  exit 1
}

"$repo/tests/peers/peers.sh" start "$work/peers" >/dev/null || fail "the test servers did not start"
bash "$repo/scripts/stage-run.sh" "$work/program" "$work/peers" || fail "staging failed"
[ "$(stat -c %a "$work/program/meetinfo")" = 600 ] || fail "meetinfo is readable by others"

cd "$work/program" || exit 1
./ZENTORMeeting -ldtype=Parley.dll -start >"$work/run.out" 2>&1 &
run_pid=$!
logged_in=
for _ in $(seq 1 1200); do
  grep -q "login success!" log/ZTMeeting.log 2>/dev/null && { logged_in=1; break; }
  kill -0 "$run_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$logged_in" ] || { cat "$work/run.out" >&2; fail "the run did not log in"; }
echo "stage-run-by-hand: $(grep -m1 'login success!' log/ZTMeeting.log | cut -c1-120)"

./ZENTORMeeting -ldtype=Parley.dll -stop >/dev/null 2>&1
for _ in $(seq 1 300); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$run_pid" 2>/dev/null && fail "the run did not end on -stop"
run_pid=
echo "stage-run-by-hand: passed"
