#!/usr/bin/env bash
# An attendee in full screen loses the router, as a user sees it under openbox: the local
# test servers, an attendee's run through the launcher, a presenter who shows the shared
# documents in full screen (the attendee follows into full screen, which hides the status
# bar), then the router is killed. Checks:
#   - the run's main window covers the whole screen before the kill;
#   - the loss is told over the full-screen window (a bubble, child of the window), and a
#     window of the run other than the main one shows on the screen;
#   - a router answering again takes the bubble away with "Reconnected to the ...".
#
#   tests/meeting/mainwindow/scenarios/run-connection-drop-full-screen.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" dropfull
scenario_need openbox xdotool
prog=$work/lena
meet=4372

wm_pid=
cleanup() {
  meeting_run_stop "$prog"
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
}

meeting_run_openbox "$work/openbox.log" || { echo "openbox did not start" >&2; exit 1; }
peers_start "$repo" "$bin" "$work/peers" || exit 1
router_pid() { awk '$2 ~ /glacier2router$/ { print $1 }' "$work/peers/pids" | tail -n1; }
ROUTER_PROXY=$(peers_env "$work/peers" ROUTER_PROXY)

mkdir -p "$prog"
printf '[CFG]\nmeetingmicsugg=1\n' >"$prog/UserCfg.ini"
meeting_run_start "$bin" "$prog" 212 Lena "$ACSSVR" $meet
meeting_run_wait_login "$prog" 90 || { fail "Lena's run did not log in"; exit 1; }
started=$(meeting_run_wait_log_after "$prog" 0 "program start successfully" 60) || { fail "Lena's main window did not start"; exit 1; }
log=$(meeting_run_log "$prog")

# The presenter shows the documents page in full screen; Lena follows.
screen=$(xdotool getdisplaygeometry | tr ' ' x)
full=
for _ in 1 2 3; do
  "$bin/zt_peer_present" "$ROUTER_PROXY" "$SCRIPT_PROXY" $meet -1 4 1 >/dev/null || continue
  for _ in $(seq 1 100); do
    w=$(meeting_run_window "$prog" 2>/dev/null) &&
      [ "$(xdotool getwindowgeometry "$w" | sed -n 's/ *Geometry: //p')" = "$screen" ] && { full=1; break 2; }
    sleep 0.1
  done
done
[ -n "$full" ] || { fail "Lena's window did not go full screen ($screen)"; exit 1; }
import -window root "$work/full.png" 2>/dev/null
windows_before=$(meeting_run_windows "$prog")

echo "== the router is killed"
from=$(wc -l <"$log")
pid=$(router_pid)
[ -n "$pid" ] || { fail "no router among the peers"; exit 1; }
kill -KILL "$pid"
if meeting_run_wait_log_after "$prog" "$from" "shown over full screen: Connection to the .* lost" 40 >/dev/null; then
  meeting_run_windows "$prog" $((windows_before + 1)) 10 || fail "no bubble window showed over the full screen"
  import -window root "$work/lost.png" 2>/dev/null
else
  fail "the loss was not told over full screen within 40 s of the kill"
  exit 1
fi

echo "== a router answers again on the same port"
glacier2router "--Ice.Config=$work/peers/router.cfg" >"$work/peers/router2.log" 2>&1 &
echo "$! $(readlink -f "$(command -v glacier2router)")" >>"$work/peers/pids"
meeting_run_wait_log_after "$prog" "$from" "sysmsg: Reconnected to the .*\." 120 >/dev/null ||
  fail "no \"Reconnected to the ...\" within 120 s of the router's return"
import -window root "$work/back.png" 2>/dev/null

[ $rc = 0 ] && echo "full-screen drop checks passed"
exit $rc
