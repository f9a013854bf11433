#!/usr/bin/env bash
# Chat for an attendee who came before the host, as users meet it under a window manager
# (openbox on each display): the local test servers, then "Bob" (an attendee without the
# right to write to everybody) through the launcher, logged in alone, then "Ann" (the
# host). Checks:
#   - Bob's member box, empty at his login, now names Ann, and his "Send(s)" takes her in;
#   - the line Bob types and sends with Return reaches Ann's run and the server.
# Screenshots of both runs stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/chat/scenarios/run-launcher-chat-first.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" chatfirst
meet=4748
scenario_need openbox xdotool

wm_pids=()
cleanup() { for pid in "${wm_pids[@]}"; do kill "$pid" 2>/dev/null; done; }

scenario_displays 1600x900 bob ann
for name in bob ann; do
  display_var=display_$name
  DISPLAY=${!display_var} meeting_run_openbox "$work/openbox-$name.log" || { echo "openbox did not start" >&2; exit 1; }
  wm_pids+=("$wm_pid")
done
scenario_peers "$here/launched-server.scenario"
query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }

scenario_runs bob:102
bob_log=$(meeting_run_log "$work/bob")
scenario_shots alone
scenario_runs ann:101
ann_log=$(meeting_run_log "$work/ann")
scenario_logged "$bob_log" 'Chat: "send box" at \(' 60 || fail "Bob's chat page never showed its send box"

# Bob's send box where his log last placed it; typing that came before the page took the
# host in is typed again over what it left there, until Bob's log shows a send.
bob_sent=
for _ in 1 2 3 4 5 6 7 8 9 10; do
  place=$(meeting_run_place "$work/bob" Chat "send box")
  DISPLAY=$display_bob meeting_run_click ${place% *} ${place#* } || break
  DISPLAY=$display_bob xdotool key ctrl+a
  DISPLAY=$display_bob xdotool type --delay 30 "hello host from Bob" && DISPLAY=$display_bob xdotool key Return
  for _ in $(seq 1 50); do
    grep -aq 'sendIMMsg to' "$bob_log" && { bob_sent=1; break 2; }
    sleep 0.1
  done
done
scenario_shots sent
[ -n "$bob_sent" ] || fail "Bob's Return sent nothing (his \"Send(s)\" stayed grey)"
scenario_logged "$ann_log" 'Callback: receive msg from Bob' 30 || fail "Ann did not receive Bob's line"
grep -qE '^IMSession.sendIMMsg [0-9]+ [0-9]+ "hello&nbsp;host&nbsp;from&nbsp;Bob"$' < <(query requests) ||
  fail "the server did not record Bob's line to Ann"
[ $rc = 0 ] && echo "chat-first checks passed"
exit $rc
