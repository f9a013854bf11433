#!/usr/bin/env bash
# Runs the three-client member scenario against the local test servers and prints each
# client's member table and the server's. Exit code 0 when every client finished its
# scenario and the tables of the clients still in the meeting agree with the server's.
#
#   tests/meeting/members/scenarios/run-three-clients.sh [build dir]
#
# The build dir (default build/ci) must hold zt_member_client and the peer servers
# (ninja -C build/ci zt_member_client zt_peer_control zt_peer_locator zt_peer_logserver
# zt_peer_query).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-members-XXXXXX")
meet=4321
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  ZT_PEERS_BIN=$bin "$repo/tests/peers/peers.sh" stop "$work/peers" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

ZT_PEERS_WATCH_PID=$$ ZT_PEERS_BIN=$bin ZT_PEERS_SCENARIO=$here/server.scenario \
  "$repo/tests/peers/peers.sh" start "$work/peers" >/dev/null || { echo "peers did not start" >&2; exit 1; }
env_value() { sed -n "s/^$1=//p" "$work/peers/peers.env"; }
ROUTER_PORT=$(env_value ROUTER_PORT)
SCRIPT_PROXY=$(env_value SCRIPT_PROXY)
mkdir -p "$work/sync"

names=(Ann Bob Cy)
i=0
for name in "${names[@]}"; do
  i=$((i + 1))
  "$bin/zt_member_client" --router-port "$ROUTER_PORT" --meet $meet --member-id $((100 + i)) --name "$name" \
    --home "$work/home-$name" --sync "$work/sync" --scenario "$here/$(echo "$name" | tr A-Z a-z).scenario" \
    >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
done

ready() { [ -e "$work/sync/ann-printed" ] && [ -e "$work/sync/bob-printed" ] && [ -e "$work/sync/cy-printed" ]; }
failed() { grep -qh '^FAILED' "$work"/*.out 2>/dev/null; }
for _ in $(seq 1 1200); do
  ready && break
  failed && break
  alive=0
  for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
  [ $alive -eq 0 ] && break
  sleep 0.1
done

"$bin/zt_peer_query" "$SCRIPT_PROXY" members >"$work/server.table"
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
echo "== server"
cat "$work/server.table"

# The clients still in the meeting agree with the server, line by line.
for name in Ann Bob; do
  if diff <(sed -n '/member table:/,/^visible to/p' "$work/$name.out" | sed '1d;$d') "$work/server.table" >/dev/null; then
    echo "$name agrees with the server"
  else
    echo "$name DISAGREES with the server" >&2
    rc=1
  fi
done
exit $rc
