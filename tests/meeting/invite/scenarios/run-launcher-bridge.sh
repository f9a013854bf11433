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
mkdir -p "$work/shots"
meet=4343
ann_pid=

cleanup() {
  [ -n "$ann_pid" ] && kill "$ann_pid" 2>/dev/null
  meeting_run_stop "$work/room"
  meeting_run_stop "$work/cy"
  meeting_run_xvfb_stop "$work/xroom"
  meeting_run_xvfb_stop "$work/xcy"
}

display_room=$(meeting_run_xvfb "$work/xroom" 1600x900)
display_cy=$(meeting_run_xvfb "$work/xcy" 1600x900)
[ -n "$display_room" ] && [ -n "$display_cy" ] || { echo "no X servers for the runs" >&2; exit 1; }

ZT_PEERS_WATCH_PID=$$ ZT_PEERS_BIN=$bin ZT_PEERS_SCENARIO=$here/runs-server.scenario \
  "$repo/tests/peers/peers.sh" start "$work/peers" >/dev/null || { echo "peers did not start" >&2; exit 1; }
ROUTER_PORT=$(sed -n 's/^ROUTER_PORT=//p' "$work/peers/peers.env")
ACSSVR=$(sed -n 's/^ACSSVR=//p' "$work/peers/peers.env")
[ -n "$ACSSVR" ] || { echo "the media relay did not start" >&2; exit 1; }

# The host first, so that she is the presenter the others find.
env -u PULSE_SERVER HUSHWELL_BACKEND=file "$bin/zt_member_panel_client" --router-port "$ROUTER_PORT" \
  --acssvr "$ACSSVR" --meet $meet --member-id 101 --name Ann --home "$work/home-ann" --sync "$work/sync" \
  --scenario "$here/runs-ann.scenario" >"$work/ann.out" 2>"$work/ann.err" &
ann_pid=$!

# Both runs have seen the microphone suggestion already; Room is a bridge terminal.
mkdir -p "$work/room" "$work/cy"
printf '[CFG]\nmeetingmicsugg=1\nisMeetingBridge=1\nbridgeType=2\n' >"$work/room/UserCfg.ini"
printf '[CFG]\nmeetingmicsugg=1\n' >"$work/cy/UserCfg.ini"
HOME=$work/home-room DISPLAY=$display_room meeting_run_start "$bin" "$work/room" 102 Room "$ACSSVR" $meet
HOME=$work/home-cy DISPLAY=$display_cy meeting_run_start "$bin" "$work/cy" 103 Cy "$ACSSVR" $meet
for run in room cy; do
  meeting_run_wait_login "$work/$run" 90 || { echo "the run $run did not log in" >&2; exit 1; }
done

waited() { # mark [seconds]
  for _ in $(seq 1 $((${2:-120} * 10))); do
    [ -e "$work/sync/$1" ] && return 0
    grep -q '^FAILED' "$work/ann.out" 2>/dev/null && return 1
    sleep 0.1
  done
  return 1
}
# A line matching PATTERN in FILE, waited for.
logged() { # file pattern [seconds]
  for _ in $(seq 1 $((${3:-60} * 10))); do
    grep -aqE "$2" "$1" && return 0
    sleep 0.1
  done
  return 1
}
shots() { # stage
  DISPLAY=$display_room import -window root "$work/shots/room-$1.png" 2>/dev/null
  DISPLAY=$display_cy import -window root "$work/shots/cy-$1.png" 2>/dev/null
}

if waited ann-ready 120; then
  shots before
  touch "$work/sync/runs-ready"
  if waited watched 90; then
    for run in room cy; do
      logged "$(meeting_run_log "$work/$run")" 'sysmsg: "Ann" transfer "Presenter" role to "Room"' 30 ||
        fail "$run did not see Room become presenter"
    done
    shots watched
    touch "$work/sync/runs-watched"
    if waited output 90; then
      for run in room cy; do
        logged "$(meeting_run_log "$work/$run")" 'sysmsg: "Ann" become "Presenter"' 30 ||
          fail "$run did not see Ann become presenter again"
      done
    else
      fail "Ann could not give the meeting back to the bridge"
    fi
    shots output
  else
    fail "the meeting did not watch the bridge"
  fi
else
  fail "Ann did not get ready"
fi
touch "$work/sync/quit"
wait $ann_pid || rc=1
ann_pid=
echo "== Ann"
cat "$work/ann.out"
for run in room cy; do
  echo "== $run: role lines"
  grep -aE 'actor become|Presenter' "$(meeting_run_log "$work/$run")" | sed 's/^[^]]*\] //' 
done
grep -q '^menu Room: .*Watch the Meeting of the bridge' "$work/ann.out" || fail "no bridge actions in Ann's menu of Room"
meeting_run_crashed "$work" && rc=1
exit $rc
