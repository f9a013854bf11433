#!/usr/bin/env bash
# Video across a reconnection as two users see it: starts the local test servers and two
# meeting runs through the launcher, Presenter with a synthetic camera that opens at login
# and Attendee whose main video shows it. The router is killed while the attendee's run is
# held (SIGSTOP) and started again on the same port: the presenter logs in again and opens
# its camera again before the attendee's run goes on, notices the drop and logs in again,
# so that the presenter's video is open on the attendee's side before and after its new
# login. The attendee must receive the presenter's video again (a new decoder counts its
# frames) on its new session.
#
#   tests/meeting/video/ui/scenarios/run-launcher-reconnect.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/video-runs.sh"
scenario_begin "$repo" "${1:-}" videoreconnect
meet=4373

# A held run goes on before the script's end stops it.
cleanup() {
  local run
  for run in "${runs[@]}"; do
    [ -f "$work/$run/run.pid" ] && kill -CONT "$(cat "$work/$run/run.pid")" 2>/dev/null
    meeting_run_stop "$work/$run"
  done
}

router_pid() { awk '$2 ~ /glacier2router$/ { print $1 }' "$work/peers/pids" | tail -n1; }
lines() { wc -l <"$(meeting_run_log "$work/$1")"; }
# The line of the run's log after line $2 that matches $3, waited for up to $4 seconds.
after() { meeting_run_wait_log_after "$work/$1" "$2" "$3" "$4"; }

# The attendee comes once the presenter's camera is open: her login answer lists it so.
runs=(pres)
video_runs_start "$here/main-video.scenario" 1
pres_id=$(meeting_run_term_id "$bin" "$SCRIPT_PROXY" Presenter)
after pres 0 "ss_updateStatus: $pres_id\(Presenter\) vs:3," 120 >/dev/null ||
  { fail "the presenter's run did not open its camera at login"; exit 1; }
runs=(pres att)
video_run_start att 1
video_run_wait att
[ $rc -eq 0 ] || exit $rc
after att 0 "decoded [0-9]+ frames, termID:$pres_id," 120 >/dev/null || fail "the attendee did not receive the presenter's video"
[ $rc -eq 0 ] || exit $rc
import -window root "$work/before.png" 2>/dev/null

echo "== the router is killed while the attendee's run is held"
pid=$(router_pid)
[ -n "$pid" ] || { fail "no router among the peers"; exit 1; }
att_pid=$(cat "$work/att/run.pid")
from_att=$(lines att) from_pres=$(lines pres)
kill -STOP "$att_pid"
kill -KILL "$pid"
lost=$(after pres "$from_pres" "sysmsg: Connection to the .* lost, reconnecting\.\.\." 60) ||
  { fail "the presenter's run did not notice the drop"; exit 1; }
glacier2router "--Ice.Config=$work/peers/router.cfg" >"$work/peers/router2.log" 2>&1 &
echo "$! $(readlink -f "$(command -v glacier2router)")" >>"$work/peers/pids"
again=$(after pres "$lost" "login success!" 180) || { fail "the presenter's run did not log in again"; exit 1; }
pres_id=$(meeting_run_term_id "$bin" "$SCRIPT_PROXY" Presenter)
after pres "$again" "ss_updateStatus: $pres_id\(Presenter\) vs:3," 120 >/dev/null ||
  { fail "the presenter did not open its camera again"; exit 1; }

echo "== the attendee's run goes on"
kill -CONT "$att_pid"
lost=$(after att "$from_att" "sysmsg: Connection to the .* lost, reconnecting\.\.\." 60) ||
  { fail "the attendee's run did not notice the drop"; exit 1; }
again=$(after att "$lost" "login success!" 180) || { fail "the attendee's run did not log in again"; exit 1; }
sed -n "${again},\$p" "$(meeting_run_log "$work/att")" | grep -aE "\[Video\] (sub|main video focus|ss_updateStatus: $pres_id)"
after att "$again" "decoded [0-9]+ frames, termID:$pres_id," 120 >/dev/null ||
  fail "the attendee receives no video of the presenter after its new login"
import -window root "$work/after.png" 2>/dev/null
for run in "${runs[@]}"; do
  kill -0 "$(cat "$work/$run/run.pid")" 2>/dev/null || fail "${nick[$run]}'s run ended"
done
exit $rc
