#!/usr/bin/env bash
# A meeting bridge among meeting runs, as users would see it: starts the local test
# servers, the meeting runs "Room" (a bridge terminal: settings "isMeetingBridge" 1 and
# "bridgeType" "2") and "Cy" through the launcher, each on an X display of its own, and
# the host "Ann", a scenario client showing the member panel, who picks the bridge
# actions from Room's right-click menu. Checks:
#   - Ann's menu of Room leads with the four bridge actions, checked by Room's state;
#   - "Watch the Meeting of the bridge": Ann gets the success tip, her bridge table shows
#     output type 4 and both runs announce Room as presenter;
#   - "Ouput Meeting to the bridge": the success tip again, output type 0, and both runs
#     announce Ann as presenter again.
# Screenshots of both runs at each stage stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/invite/scenarios/run-launcher-bridge.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" bridge
meet=4343

scenario_displays 1600x900 room cy
scenario_peers "$here/runs-server.scenario"
# The host first, so that she is the presenter the others find.
scenario_client ann 101 zt_member_panel_client --acssvr "$ACSSVR" --scenario "$here/runs-ann.scenario"
# Room is a bridge terminal.
cfg_room=(isMeetingBridge=1 bridgeType=2)
scenario_runs room:102 cy:103

if scenario_waited ann-ready 120; then
  scenario_shots before
  touch "$work/sync/runs-ready"
  if scenario_waited watched 90; then
    for run in room cy; do
      scenario_logged "$(meeting_run_log "$work/$run")" 'sysmsg: "Ann" transfer "Presenter" role to "Room"' 30 ||
        fail "$run did not see Room become presenter"
    done
    scenario_shots watched
    touch "$work/sync/runs-watched"
    if scenario_waited output 90; then
      for run in room cy; do
        scenario_logged "$(meeting_run_log "$work/$run")" 'sysmsg: "Ann" become "Presenter"' 30 ||
          fail "$run did not see Ann become presenter again"
      done
    else
      fail "Ann could not give the meeting back to the bridge"
    fi
    scenario_shots output
  else
    fail "the meeting did not watch the bridge"
  fi
else
  fail "Ann did not get ready"
fi
touch "$work/sync/quit"
scenario_client_wait ann || rc=1
echo "== Ann"
cat "$work/ann.out"
for run in room cy; do
  echo "== $run: role lines"
  grep -aE 'actor become|Presenter' "$(meeting_run_log "$work/$run")" | sed 's/^[^]]*\] //' 
done
grep -q '^menu Room: .*Watch the Meeting of the bridge' "$work/ann.out" || fail "no bridge actions in Ann's menu of Room"
exit $rc
