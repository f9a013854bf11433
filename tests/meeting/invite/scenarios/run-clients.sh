#!/usr/bin/env bash
# Runs headless clients in one meeting against the local test servers, each following
# its scenario file, and prints each client's output. Exit code 0 when every client
# finished its scenario.
#
#   tests/meeting/invite/scenarios/run-clients.sh <build dir> <story> <name>[:<pdtype>] ...
#
# <story>: the files <story>-server.scenario (the test server's script) and
# <story>-<name in lower case>.scenario (each client's steps) in this folder; the last
# client's "<name>-done" mark ends the wait. A <pdtype> logs that client in as a bridge
# terminal. Member ids are 101, 102 ... in argument order.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
build=$(cd "$1" && pwd)
story=$2
shift 2
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-$story-XXXXXX")
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  ZT_PEERS_BIN=$bin "$repo/tests/peers/peers.sh" stop "$work/peers" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

ZT_PEERS_WATCH_PID=$$ ZT_PEERS_BIN=$bin ZT_PEERS_SCENARIO=$here/$story-server.scenario \
  "$repo/tests/peers/peers.sh" start "$work/peers" >/dev/null || { echo "peers did not start" >&2; exit 1; }
ROUTER_PORT=$(sed -n 's/^ROUTER_PORT=//p' "$work/peers/peers.env")
mkdir -p "$work/sync"

names=()
i=0
for client in "$@"; do
  i=$((i + 1))
  name=${client%%:*}
  pdtype=
  [ "$name" != "$client" ] && pdtype=${client#*:}
  lower=$(echo "$name" | tr A-Z a-z)
  names+=("$name")
  "$bin/zt_member_client" --router-port "$ROUTER_PORT" --meet 4321 --member-id $((100 + i)) --name "$name" \
    --home "$work/home-$name" --sync "$work/sync" --scenario "$here/$story-$lower.scenario" \
    ${pdtype:+--pdtype "$pdtype"} >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
done

all_done() {
  local name
  for name in "${names[@]}"; do
    [ -e "$work/sync/$(echo "$name" | tr A-Z a-z)-done" ] || return 1
  done
}
for _ in $(seq 1 1200); do
  all_done && break
  grep -qh '^FAILED' "$work"/*.out 2>/dev/null && break
  alive=0
  for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
  [ $alive -eq 0 ] && break
  sleep 0.1
done
touch "$work/sync/quit"
rc=0
for idx in "${!pids[@]}"; do
  wait "${pids[$idx]}" || { echo "client ${names[$idx]} failed" >&2; rc=1; }
done
pids=()
for name in "${names[@]}"; do
  echo "== $name"
  cat "$work/$name.out"
done
exit $rc
