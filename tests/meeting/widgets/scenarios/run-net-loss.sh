#!/usr/bin/env bash
# The network signal as a user sees it: a meeting run started through the launcher against
# the local test servers, under a window manager (openbox: the page pops only over an
# active window); once its five signal bars are full, the media relay drops every packet
# (its LOSS knob), so the run's pings time out. Checks, from the run's log:
#   - the signal bars go down ("signal bars: N of 5" with N below 5);
#   - the network page pops up by itself ("network page popped by itself");
#   - with the loss taken away the bars climb again.
#
#   tests/meeting/widgets/scenarios/run-net-loss.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (log, screenshot of the popped page) and prints it.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" netloss
meet=4341

wm_pid=
cleanup() {
  meeting_run_stop "$work/run"
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
}

peers_start "$repo" "$bin" "$work/peers" "" "" --no-portal || exit 1
relay_control=$(peers_env "$work/peers" MEDIA_CONTROL_PORT)
[ -n "$relay_control" ] || { echo "the media relay has no control port" >&2; exit 1; }

# One command line to the relay's control port; its answer must be "OK".
relay() {
  local answer
  exec 3<>"/dev/tcp/127.0.0.1/$relay_control" || return 1
  printf '%s\n' "$1" >&3
  IFS= read -r -t 10 answer <&3
  exec 3<&- 3>&-
  [ "${answer%$'\r'}" = OK ]
}

command -v openbox >/dev/null || { echo "openbox missing (scripts/install-deps.sh)" >&2; exit 1; }
meeting_run_openbox "$work/openbox.log" || { echo "openbox did not start" >&2; exit 1; }

meeting_run_start "$bin" "$work/run" 102 Lena "$ACSSVR" $meet
meeting_run_wait_login "$work/run" 90 || { echo "the run did not log in" >&2; exit 1; }
log=$(meeting_run_log "$work/run")

# Waits until the log, from line `from` on, holds a line matching the pattern.
wait_line() { # from pattern seconds
  for _ in $(seq 1 $(($3 * 10))); do
    grep -q -E "$2" < <(tail -n +"$1" "$log" 2>/dev/null) && return 0
    kill -0 "$(cat "$work/run/run.pid")" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
lines() { wc -l <"$log"; }

wait_line 1 "signal bars: 5 of 5" 60 || fail "the signal bars never filled up before the loss"
from=$(($(lines) + 1))
relay "LOSS 100" || fail "the relay did not take the loss"
echo "relay: every packet dropped"
if wait_line "$from" "signal bars: [0-4] of 5" 60; then
  tail -n +"$from" "$log" | grep -m1 -E "signal bars: [0-4] of 5" | sed 's/.*\] /lowered: /'
else
  fail "the signal bars did not go down"
fi
if wait_line "$from" "network page popped by itself" 60; then
  tail -n +"$from" "$log" | grep -m1 "network page popped by itself" | sed 's/.*\] /popped: /'
  sleep 0.5
  command -v import >/dev/null && import -window root "$work/popped.png" 2>/dev/null
  xwininfo -root -tree > "$work/windows.txt" 2>&1
else
  tail -n +"$from" "$log" | grep -m1 "network page not popped" >&2
  fail "the network page did not pop up"
fi

# The bar counts the log holds from line `from` on, one a line.
bars_from() { tail -n +"$1" "$log" | grep -E "signal bars: [0-9] of 5" | sed -E 's/.*signal bars: ([0-9]) of 5.*/\1/'; }

low=$(bars_from 1 | tail -n 1)
from=$(($(lines) + 1))
relay "LOSS 0" || fail "the relay did not take the loss away"
echo "relay: no loss (bars at ${low:-?})"
climbed=
for _ in $(seq 1 900); do
  climbed=$(bars_from "$from" | awk -v low="${low:-0}" '$1 > low { print; exit }')
  [ -n "$climbed" ] && break
  sleep 0.1
done
if [ -n "$climbed" ]; then echo "climbed to $climbed bars"; else fail "the signal bars did not climb again"; fi
exit $rc
