#!/usr/bin/env bash
# A meeting run loses its servers and gets them back, as a user sees it: starts the local
# test servers and a meeting run through the launcher, then kills the router in front of
# the control server. The run's system messages must say "Connection to the ... lost,
# reconnecting..." as soon as the run notices the drop (its next call to the router), not
# only when the re-login gives up; once a router answers on the same port again, the run
# logs in by itself and says "Reconnected to the ...".
#
#   tests/meeting/mainwindow/scenarios/run-connection-drop.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" drop
prog=$work/ann

cleanup() {
  meeting_run_stop "$prog"
}

peers_start "$repo" "$bin" "$work/peers" || exit 1


ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }

router_pid() { awk '$2 ~ /glacier2router$/ { print $1 }' "$work/peers/pids" | tail -n1; }

mkdir -p "$prog"
# The member was advised on audio devices before: the advice's settings dialog stays shut.
printf '[CFG]\nmeetingmicsugg=1\n' >"$prog/UserCfg.ini"
meeting_run_start "$bin" "$prog" 211 Ann "$ACSSVR" 4371
meeting_run_wait_login "$prog" 90 || { fail "Ann's run did not log in"; exit 1; }
started=$(meeting_run_wait_log_after "$prog" 0 "program start successfully" 60) || { fail "Ann's main window did not start"; exit 1; }
import -window root "$work/before.png" 2>/dev/null

echo "== the router is killed"
pid=$(router_pid)
[ -n "$pid" ] || { fail "no router among the peers"; exit 1; }
kill -KILL "$pid"
killed=$(date +%s%N)
# The run calls the router at least every refresh (10 s); one failed call is the drop.
if lost=$(meeting_run_wait_log_after "$prog" "$started" "sysmsg: Connection to the .* lost, reconnecting\.\.\." 40); then
  echo "the drop was said $(ms_since "$killed") ms after the kill"
  import -window root "$work/lost.png" 2>/dev/null
  noticed=$(grep -n -m1 "the connection to the meeting was lost" "$(meeting_run_log "$prog")" | cut -d: -f1)
  [ -n "$noticed" ] && [ "$noticed" -le "$lost" ] ||
    fail "the system message does not follow the run's own notice of the drop"
else
  fail "no \"Connection to the ... lost, reconnecting...\" system message within 40 s of the kill"
  exit 1
fi
sed -n "${lost}p" "$(meeting_run_log "$prog")"
grep -q "Reconnected to the" <(tail -n +"$started" "$(meeting_run_log "$prog")") &&
  fail "the run said it reconnected while no router answered"

echo "== a router answers again on the same port"
glacier2router "--Ice.Config=$work/peers/router.cfg" >"$work/peers/router2.log" 2>&1 &
echo "$! $(readlink -f "$(command -v glacier2router)")" >>"$work/peers/pids"
back=$(date +%s%N)
if again=$(meeting_run_wait_log_after "$prog" "$lost" "sysmsg: Reconnected to the .*\." 120); then
  echo "the run said it reconnected $(ms_since "$back") ms after the router came back"
  sed -n "${again}p" "$(meeting_run_log "$prog")"
  import -window root "$work/back.png" 2>/dev/null
  awk -v from="$lost" 'NR > from && /login success!/ { found = 1 } END { exit !found }' \
    "$(meeting_run_log "$prog")" || fail "the run said it reconnected without a new login"
else
  fail "no \"Reconnected to the ...\" system message within 120 s of the router's return"
fi
kill -0 "$(cat "$prog/run.pid")" 2>/dev/null || fail "the run ended"

exit $rc
