#!/usr/bin/env bash
# The sanitize suite's own check that a meeting run's leak reaches its launched test: a run
# of a sanitizer build started with ZT_SANITIZER_PLANTED_LEAK set leaks one block (a shipped
# build has no such switch). Checks:
#   - "-stop" asks the run to end, and it ends through its own exit ("stop signal: the run
#     ends by itself" in its log), not through a kill;
#   - the leak check at that exit reports the planted block in the run's output, where the
#     scan after the stops (meeting_run_crashed) finds it: any other launched test with
#     such a run fails;
#   - a run without the switch, stopped beside it, reports nothing.
#
#   tests/meeting/core/app/scenarios/run-planted-leak.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" planted-leak
meet=4361

scenario_peers "" "" --no-portal
env_ann=("ZT_SANITIZER_PLANTED_LEAK=1")
scenario_runs ann:101 bob:102

meeting_run_stop "$work/ann"
meeting_run_stop "$work/bob"
grep -q "stop signal: the run ends by itself" "$(meeting_run_log "$work/ann")" ||
  fail "Ann's run did not end by itself"
grep -q "exit 0" "$(meeting_run_log "$work/ann")" || fail "Ann's run did not reach its own exit"
if meeting_run_crashed "$work" 2>"$work/scan.txt"; then
  grep -q "ERROR: LeakSanitizer" "$work/scan.txt" || fail "the scan found no leak report: $(head -3 "$work/scan.txt")"
  grep -q "ann/run.out" "$work/scan.txt" || fail "the report is not Ann's"
  grep -q "bob/run.out" "$work/scan.txt" && fail "Bob's run reported too"
  grep -m1 -A6 "ERROR: LeakSanitizer" "$work/scan.txt"
  # Seen: the report stays out of the scan at the script's end.
  mv "$work/ann/run.out" "$work/ann/planted-leak.txt"
else
  fail "the scan after the stops found no report of the planted leak"
fi
[ $rc = 0 ] && echo "planted leak checks passed"
exit $rc
