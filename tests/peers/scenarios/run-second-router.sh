#!/usr/bin/env bash
# A meeting run loses the access server it reaches the meeting through, as when an
# operator's access machine goes down: starts the local test servers with two access
# servers listed for the meeting (two glacier2routers, each with its media side), a
# meeting run through the launcher on access server 1, then stops that server's router
# while the control server's access manager names access server 2 from then on, as an
# operator's resource manager does for a server that is gone. The run must say it lost
# the connection, choose again (path detection, a probe session through a router that
# answers, the access manager's choice), log in again through access server 2 and show
# its member list again; no crash dump and no line of the exit watchdog.
#
#   tests/peers/scenarios/run-second-router.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" router2
meet=4394

scenario_displays 1280x720 ann
scenario_peers "" "" --two-routers
[[ "$ACSSVR" == *";2:127.0.0.2:"* ]] || { fail "the peers list one access server ($ACSSVR)"; exit 1; }
scenario_runs ann:221
log=$(meeting_run_log "$work/ann")
query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }
# The line number of the log's first line matching the pattern after line `from`; waits.
line_after() { # from pattern seconds
  local n
  for _ in $(seq 1 $(($3 * 10))); do
    n=$(awk -v from="$1" -v p="$2" 'NR > from && $0 ~ p { print NR; exit }' "$log" 2>/dev/null)
    [ -n "$n" ] && { echo "$n"; return 0; }
    sleep 0.1
  done
  return 1
}
access_of_last_login() { query lastlogin | sed -n 's/^accessID //p'; }

started=$(line_after 0 "program start successfully" 60) || { fail "Ann's main window did not start"; exit 1; }
grep -aq "StartConnectAccess(1)" "$log" || fail "the first login did not use access server 1"
[ "$(access_of_last_login)" = 1 ] || fail "the control server saw the first login come from access $(access_of_last_login)"
scenario_shots before

echo "== access server 1's router stops"
query configure Locate.Result=2 || { fail "the access manager could not be told"; exit 1; }
router1=$(awk '$2 ~ /glacier2router$/ { print $1; exit }' "$work/peers/pids")
[ -n "$router1" ] || { fail "no router among the peers"; exit 1; }
kill -KILL "$router1"
stopped=$(date +%s%N)
if lost=$(line_after "$started" "sysmsg: Connection to the .* lost, reconnecting\.\.\." 40); then
  echo "the drop was said $((($(date +%s%N) - stopped) / 1000000)) ms after the router stopped"
else
  fail "no \"Connection to the ... lost, reconnecting...\" system message within 40 s"
  exit 1
fi
if again=$(line_after "$lost" "login success!" 90); then
  echo "logged in again $((($(date +%s%N) - stopped) / 1000000)) ms after the router stopped"
else
  fail "no new login within 90 s of the drop"
  exit 1
fi
sed -n "$((lost + 1)),${again}p" "$log" | grep -aE "selected access|StartConnectAccess|connect access failed|SetLastErrAccess" |
  sed 's/^[^]]*\] //'
# grep -q would end before sed and fail the pipe (pipefail): count instead.
[ "$(sed -n "$((lost + 1)),${again}p" "$log" | grep -ac "StartConnectAccess(2)")" -gt 0 ] ||
  fail "the new login did not go through access server 2"
[ "$(access_of_last_login)" = 2 ] || fail "the control server saw the new login come from access $(access_of_last_login)"
line_after "$lost" "My termid:" 30 >/dev/null || fail "the member list was not filled again"
[ "$(query members | grep -c "Ann")" -gt 0 ] || fail "the control server does not list Ann"
line_after "$again" "sysmsg: Reconnected to the .*\." 30 >/dev/null || fail "no \"Reconnected to the ...\" message"
scenario_shots after
kill -0 "$(cat "$work/ann/run.pid")" 2>/dev/null || fail "the run ended"
grep -F "killed by monitor" "$log" && fail "the exit watchdog ended the run"

[ $rc = 0 ] && echo "second router checks passed"
exit $rc
