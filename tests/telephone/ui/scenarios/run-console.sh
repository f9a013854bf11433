#!/usr/bin/env bash
# The telephone console as a user starts it: the launcher loads the console library
# against the local test servers. The window comes up maximised under the shared login
# dialog and says "Login in successfully!" in its ticker; three telephone members seated
# by the server fill "Member list(3)" with their numbers and microphones; "Phone mute "
# from a row's menu reaches the server and the row's microphone changes; closing the
# window asks "Leave the meeting", and OK ends the run with 0 after the server saw it leave.
#
#   tests/telephone/ui/scenarios/run-console.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" console
query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }
shot() { import -window root "$work/$1.png" 2>/dev/null; }

scenario_peers "$here/console-server.scenario"
meet=4391
# The operating instructions stay closed: this run works in the participant list.
cfg_console=(meetPstnFirst=1)
MEETING_RUN_LIBRARY=Telcon scenario_runs console:301
prog=$work/console
meeting_run_wait_log "$prog" "sysmsg: Login in the meeting room\.\.\." 60 ||
  { fail "the console did not start its login"; exit 1; }
meeting_run_wait_log "$prog" "sysmsg: Login in successfully!" 90 || { fail "the console did not log in"; exit 1; }
w=$(meeting_run_window "$prog" 800) || { fail "no console window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(WIDTH|HEIGHT)=')"
screen=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { print $2; exit }')
echo "console window ${WIDTH}x${HEIGHT} on a ${screen:-?} screen"
[ "${WIDTH}x${HEIGHT}" = "$screen" ] || fail "the console window is not maximised"

echo "== three telephone members enter, microphones open"
for n in 1 2 3; do
  query room 0 entered $((500 + n)) "Phone $n" 2 0 "00861390000000$n" 0 0 3 >/dev/null ||
    fail "the server could not seat Phone $n"
done
for n in 1 2 3; do
  meeting_run_wait_log "$prog" "sysmsg: \"Phone $n\" joined in the meeting\." 30 || fail "Phone $n has no row"
done
meeting_run_wait_log "$prog" "Member list\(3\)" 30 || fail "the title does not say \"Member list(3)\""
shot members

echo "== \"Phone mute \" from the first row's menu"
# The first row of the participant table, as the window lays it out.
row_x=$((WIDTH * 4 / 11 + 120))
row_y=$((40 + 24 + 30 + 12))
for _ in 1 2 3 4 5 6; do
  meeting_run_click_in "$prog" "$row_x" "$row_y" 3 || break
  meeting_run_wait_log "$prog" "context menu of member 501" 10 || continue
  meeting_run_click_in "$prog" $((row_x + 30)) $((row_y + 12))
  meeting_run_wait_log "$prog" "closeMicEx\(id=501," 10 && break
done
for _ in $(seq 1 100); do
  [ "$(query count AudioCtrl.closeMicEx)" -ge 1 ] 2>/dev/null && break
  sleep 0.1
done
[ "$(query count AudioCtrl.closeMicEx)" -ge 1 ] 2>/dev/null || fail "the server saw no closeMicEx"
meeting_run_wait_log "$prog" "sysmsg: Microphone status of \"Phone 1\" changed to \"Close\"\." 30 ||
  fail "the row's microphone did not change"
shot muted

echo "== closing the window asks, OK leaves"
leaves_before=$(query count "exit " 2>/dev/null || echo 0)
# The close button at the right end of the title bar.
meeting_run_click_until "$prog" $((WIDTH - 18)) 18 "exitMeeting\(0\)" || fail "closing did not ask"
# By its title: other small windows of the run (the open-microphone tip) may be up too.
box=$(meeting_run_wait_window "$prog" "Leave the meeting" 30) || fail "no exit dialog"
shot leave
grep -q "user confirm to left meeting" "$(meeting_run_log "$prog")" && fail "left before OK"
if [ -n "${box:-}" ]; then
  for _ in 1 2 3 4 5 6; do
    xdotool windowraise "$box"
    eval "$(xdotool getwindowgeometry --shell "$box" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    # OK, left of the centre of the button row at the bottom.
    meeting_run_click $((X + WIDTH / 2 - 45)) $((Y + HEIGHT - 17))
    meeting_run_wait_log "$prog" "user confirm to left meeting" 10 && break
  done
fi
pid=$(cat "$prog/run.pid")
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  fail "the run did not end after OK"
else
  wait "$pid" 2>/dev/null
fi
grep -q "meeting dialog closed!" "$(meeting_run_log "$prog")" || fail "the run did not close its window"
[ "$(query count "exit ")" -gt "${leaves_before:-0}" ] 2>/dev/null || fail "the server did not see the console leave"

[ $rc = 0 ] && echo "PASSED: the console window" || echo "FAILED: the console window (work folder: $work)"
exit $rc
