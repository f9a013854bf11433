#!/usr/bin/env bash
# A meeting run loses the control server replica that serves its meeting, as an operator's
# IceGrid deployment loses a machine: starts the local test servers (two replicas of the
# control server in one replica group) and a meeting run through the launcher, then kills
# replica 1. The run must say it lost the connection as soon as it notices the drop, log in
# again on replica 2 within 10 s of noticing, and show its member list again; no crash
# dump and no line of the exit watchdog. It prints the time from the kill to the run being
# usable again (its "Reconnected to the ..." message): the run notices the drop at its next
# keep-alive at the latest, so that time stays within the keep-alive period (30 s) and the
# 10 s of the new login.
#
#   tests/peers/scenarios/run-replica-failover.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
#   ZT_FAILOVER_IDLE=1 kills the replica right after the run's first keep-alive (30 s after
#   its login), when nothing but the next keep-alive will find the drop: the longest
#   kill-to-usable.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "$build" replica
rc=0
prog=$work/ann

cleanup() {
  meeting_run_stop "$prog"
  scenario_end "$repo"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; rc=1; }

peers_start "$repo" "$bin" "$work/peers" "" "" --icegrid || exit 1
SCRIPT2_PROXY=$(peers_env "$work/peers" SCRIPT2_PROXY)
[ -n "$SCRIPT2_PROXY" ] || { fail "the peers run without IceGrid"; exit 1; }

# The time of a log line in milliseconds of the day ("... HH:MM:SS.mmm ...").
log_ms() { # line number
  sed -n "${1}p" "$(meeting_run_log "$prog")" |
    grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}' | head -1 |
    awk -F'[:.]' '{ print (($1 * 60 + $2) * 60 + $3) * 1000 + $4 }'
}
replica_pid() { awk '$2 ~ /zt_peer_control$/ { print $1 }' "$work/peers/pids" | sed -n "${1}p"; }
# 0 when the replica's script proxy lists the nick (counted: grep -q could end before the
# query and fail the pipe under pipefail).
lists() { [ "$("$bin/zt_peer_query" "$1" members | grep -c "$2")" -gt 0 ]; }

mkdir -p "$prog"
printf '[CFG]\nmeetingmicsugg=1\n' >"$prog/UserCfg.ini"
meeting_run_start "$bin" "$prog" 221 Ann "$ACSSVR" 4392
meeting_run_wait_login "$prog" 90 || { fail "Ann's run did not log in"; exit 1; }
started=$(meeting_run_wait_log_after "$prog" 0 "program start successfully" 60) || { fail "Ann's main window did not start"; exit 1; }
lists "$SCRIPT_PROXY" Ann || fail "replica 1 does not list Ann"
import -window root "$work/before.png" 2>/dev/null

if [ "${ZT_FAILOVER_IDLE:-0}" = 1 ]; then
  meeting_run_wait_log_after "$prog" "$started" "handShake2Ctl success" 90 >/dev/null ||
    { fail "no keep-alive within 90 s of the start"; exit 1; }
fi
echo "== replica 1 is killed"
pid=$(replica_pid 1)
[ -n "$pid" ] || { fail "no control server replica among the peers"; exit 1; }
kill -KILL "$pid"
killed=$(date +%s%N)
# The kill in milliseconds of the day, as the log's times read.
killed_ms=$(date -d "@$((killed / 1000000000))" +%H:%M:%S | awk -F: -v ns=$((killed % 1000000000)) \
  '{ print (($1 * 60 + $2) * 60 + $3) * 1000 + int(ns / 1000000) }')
# The run notices at its next call through the router (a refresh or status call).
if lost=$(meeting_run_wait_log_after "$prog" "$started" "sysmsg: Connection to the .* lost, reconnecting\.\.\." 40); then
  echo "the drop was said $((($(date +%s%N) - killed) / 1000000)) ms after the kill"
  sed -n "${lost}p" "$(meeting_run_log "$prog")"
else
  fail "no \"Connection to the ... lost, reconnecting...\" system message within 40 s of the kill"
  exit 1
fi
noticed=$(grep -n -m1 "the connection to the meeting was lost" "$(meeting_run_log "$prog")" | cut -d: -f1)
[ -n "$noticed" ] || noticed=$lost
if again=$(meeting_run_wait_log_after "$prog" "$noticed" "login success!" 60); then
  took=$(($(log_ms "$again") - $(log_ms "$noticed")))
  echo "logged in again $took ms after the drop was noticed"
  [ "$took" -le 10000 ] || fail "the new login came $took ms after the drop was noticed (more than 10 s)"
else
  fail "no new login within 60 s of the drop"
  exit 1
fi
# The member module fills its list from the new login's answer.
meeting_run_wait_log_after "$prog" "$noticed" "My termid:" 30 >/dev/null || fail "the member list was not filled again"
for _ in $(seq 1 100); do
  lists "$SCRIPT2_PROXY" Ann && break
  sleep 0.1
done
lists "$SCRIPT2_PROXY" Ann || fail "replica 2 does not list Ann"
if usable=$(meeting_run_wait_log_after "$prog" "$again" "sysmsg: Reconnected to the .*\." 30); then
  noticed_after=$(($(log_ms "$noticed") - killed_ms))
  kill_to_usable=$(($(log_ms "$usable") - killed_ms))
  echo "kill to usable: $kill_to_usable ms (the drop noticed after $noticed_after ms, logged in again $took ms later)"
  [ "$kill_to_usable" -le 40000 ] ||
    fail "the run was usable again $kill_to_usable ms after the kill (more than the 30 s keep-alive and 10 s)"
else
  fail "no \"Reconnected to the ...\" message"
fi
import -window root "$work/after.png" 2>/dev/null
kill -0 "$(cat "$prog/run.pid")" 2>/dev/null || fail "the run ended"
grep -F "killed by monitor" "$(meeting_run_log "$prog")" && fail "the exit watchdog ended the run"

exit $rc
