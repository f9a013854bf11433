#!/usr/bin/env bash
# A host without any camera, as a user meets it: starts the local test servers and two
# meeting runs through the launcher under openbox, Attendee first and then Host, whose
# run opens its camera at login. Host has no video device and no synthetic camera: its
# run must not ask the server to open the camera (so nobody reads that it "opened the
# camera." and waits for its pictures), and the attendee must read no such notice.
#
#   tests/meeting/video/ui/scenarios/run-launcher-no-camera.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/video-runs.sh"
scenario_begin "$repo" "${1:-}" videonocamera
meet=4374

cleanup() {
  local run
  for run in "${runs[@]}"; do meeting_run_stop "$work/$run"; done
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
}

if compgen -G "/dev/video*" >/dev/null; then
  echo "this machine has a video device: a run without a camera cannot be made here"
  exit 0
fi
meeting_run_openbox "$work/openbox.log" || { fail "openbox did not start"; exit 1; }
export ZT_PEERS_SCENARIO=$here/server.scenario
peers_start "$repo" "$bin" "$work/peers" || exit 1
runs=(att)
member[att]=103
meeting_run_start "$bin" "$work/att" 103 Attendee "$ACSSVR" $meet syntheticCamera=1
video_run_wait att
[ $rc -eq 0 ] || exit $rc
runs=(att host)
meeting_run_start "$bin" "$work/host" 101 Host "$ACSSVR" $meet syntheticCamera=0
video_run_wait host
[ $rc -eq 0 ] || exit $rc

meeting_run_wait_log "$work/host" "host demo first open video dev" 60 ||
  fail "the host's run did not try to open its camera at login"
meeting_run_wait_log "$work/host" "OpenLocVideo failed, no camera!" 60 ||
  fail "the host's run did not find itself without a camera"
# The server announces what it was asked: asked nothing, it announces nothing.
opened=$("$bin/zt_peer_query" "$SCRIPT_PROXY" count startVideo) || fail "the control server did not answer"
[ "${opened:-1}" = 0 ] || fail "the host's run asked the server to open a camera it does not have ($opened)"
if grep -aq 'sysmsg: "Host" opened the camera' "$(meeting_run_log "$work/att")"; then
  fail "the attendee read that the host opened a camera the host does not have"
fi
import -window root "$work/shots/attendee.png" 2>/dev/null
for run in "${runs[@]}"; do
  kill -0 "$(cat "$work/$run/run.pid")" 2>/dev/null || fail "${nick[$run]}'s run ended"
done
exit $rc
