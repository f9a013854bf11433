#!/usr/bin/env bash
# The board module in a meeting run started through the launcher: the run "Dee" logs in
# beside two headless clients, Ann creates a board, Bob draws a stroke and a text, Ann
# moves one and deletes the other. The run's log must show the module's login lines and
# the servant's line for each of these changes.
#
#   tests/meeting/whiteboard/scenarios/run-launched-board.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" board
meet=4848
pids=()

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  meeting_run_stop "$work/dee"
}

peers_start "$repo" "$bin" "$work/peers" "$here/boards-server.scenario" || exit 1
mkdir -p "$work/dee"
printf '[CFG]\nmeetingmicsugg=1\n' >"$work/dee/UserCfg.ini"
HOME=$work/home-dee meeting_run_start "$bin" "$work/dee" 101 Dee "$ACSSVR" $meet
meeting_run_wait_login "$work/dee" 90 || { echo "the run did not log in" >&2; exit 1; }
log=$(meeting_run_log "$work/dee")

i=1
for name in Ann Bob; do
  i=$((i + 1))
  lower=$(echo "$name" | tr A-Z a-z)
  "$bin/zt_member_client" --router-port "$ROUTER_PORT" --meet $meet --member-id $((100 + i)) --name "$name" \
    --home "$work/home-$lower" --sync "$work/sync" --scenario "$here/launched-$lower.scenario" \
    >"$work/$lower.out" 2>"$work/$lower.err" &
  pids+=($!)
done
for _ in $(seq 1 1800); do
  [ -e "$work/sync/bob-done" ] && break
  grep -qh '^FAILED' "$work"/*.out 2>/dev/null && break
  sleep 0.1
done
cat "$work/ann.out" "$work/bob.out"
[ -e "$work/sync/bob-done" ] || fail "the clients did not finish"

# The module's lines at the login, and one servant line per change.
for pattern in "reinit: WHITE_BOARD" "last elemId: 0" "notifyCreate tabid:[0-9]+-1, operId: " \
  "notifyAddElement tabid:[0-9]+-1, operId: [0-9]+, curPage: 0, elId: [0-9]+-2, pos:10-20" \
  "notifyAddElement tabid:[0-9]+-1, operId: [0-9]+, curPage: 0, elId: [0-9]+-3, pos:30-40" \
  "notifyMoveElement tabid:[0-9]+-1, operId: [0-9]+, moveId: [0-9]+\.3-" \
  "notifyDelElement tabid:[0-9]+-1, operId: [0-9]+, curPage: 0, delId: [0-9]+\.2-size: 1"; do
  for _ in $(seq 1 300); do
    grep -aqE "$pattern" "$log" && break
    sleep 0.1
  done
  if grep -aqE "$pattern" "$log"; then
    echo "run log: $(grep -aE "$pattern" "$log" | head -1 | sed 's/.*\] //')"
  else
    fail "the run's log has no line matching: $pattern"
  fi
done
exit $rc
