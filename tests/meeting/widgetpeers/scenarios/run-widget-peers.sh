#!/usr/bin/env bash
# The shared widgets reach the run through the peers each library's entry registers, as a
# user sees it: starts the local test servers, under a window manager (the help pop-ups
# wait for an active window), then
#   1. a meeting run started through the launcher logs in: its help pop-ups open by
#      themselves; the server warns of the automatic end in 50 s: the countdown "... end
#      countdown" opens over the main window; the server cancels the end: the countdown
#      closes;
#   2. the console started through the launcher, hosting: the same countdown opens and
#      closes; the server's low-balance notice opens its box and writes the system
#      message "Enterprise account balance will be finished, please recharge!".
#
#   tests/meeting/widgetpeers/scenarios/run-widget-peers.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" widgetpeers
query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }
shot() { import -window root "$work/$1.png" 2>/dev/null; }
wm_pid=

cleanup() {
  meeting_run_stop "$work/ann"
  meeting_run_stop "$work/console"
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
}

# 0 once no visible window of the run PROG is named like $2 (within $3 seconds).
window_gone() { # prog name [seconds]
  local pid
  pid=$(cat "$1/run.pid")
  for _ in $(seq 1 $((${3:-10} * 10))); do
    xdotool search --all --onlyvisible --pid "$pid" --name "$2" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# The server warns the latest login of the automatic end; the countdown must open, then
# close when the server cancels the end.
countdown_opens_and_closes() { # prog who
  query callback confirmAutoEnd 50 >/dev/null || { fail "the server could not warn $2 of the end"; return; }
  if meeting_run_wait_window "$1" "end countdown" 30 >/dev/null; then
    shot "$2-countdown"
    query callback autoEndCancelled >/dev/null || fail "the server could not cancel $2's end"
    window_gone "$1" "end countdown" 10 || fail "$2's countdown stayed open after the end was cancelled"
  else
    fail "$2's run opened no countdown"
  fi
}

command -v openbox >/dev/null || { echo "openbox missing (scripts/install-deps.sh)" >&2; exit 1; }
meeting_run_openbox "$work/openbox.log" || { echo "openbox did not start" >&2; exit 1; }
scenario_peers "$here/widget-peers.scenario"
meet=4395

echo "== the meeting run"
scenario_runs ann:221
meeting_run_wait_log "$work/ann" "program start successfully" 60 || { fail "Ann's main window did not start"; exit 1; }
meeting_run_window "$work/ann" >/dev/null || fail "Ann's run shows no window"
if meeting_run_wait_log "$work/ann" "PopInfo: distinctShow\(" 60 >/dev/null; then
  shot ann-help
else
  fail "Ann's help pop-ups did not open by themselves"
fi
countdown_opens_and_closes "$work/ann" Ann
meeting_run_stop "$work/ann"

echo "== the console"
MEETING_RUN_LIBRARY=Telcon scenario_runs console:302
meeting_run_wait_log "$work/console" "sysmsg: Login in successfully!" 90 || { fail "the console did not log in"; exit 1; }
countdown_opens_and_closes "$work/console" console
query callback serverNotify 1 >/dev/null || fail "the server could not send the low-balance notice"
meeting_run_wait_log "$work/console" \
  "sysmsg: Enterprise account balance will be finished, please recharge!" 30 >/dev/null ||
  fail "the console wrote no low-balance system message"
if meeting_run_wait_window "$work/console" "^Notice$" 30 >/dev/null; then
  shot console-notice
else
  fail "the console opened no \"Notice\" box"
fi

exit $rc
