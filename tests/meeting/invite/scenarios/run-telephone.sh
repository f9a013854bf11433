#!/usr/bin/env bash
# Runs the two-client telephone scenario against the local test servers: Ann has the
# server call her own number, both clients follow the call states and see the telephone
# member enter bound to Ann, Ann hangs up. Prints each client's output (the state texts
# and Ann's member table). Exit code 0 when both clients finished their scenarios.
#
#   tests/meeting/invite/scenarios/run-telephone.sh [build dir]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-telephone-XXXXXX")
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
ROUTER_PORT=$(sed -n 's/^ROUTER_PORT=//p' "$work/peers/peers.env")
mkdir -p "$work/sync"

names=(Ann Bob)
i=0
for name in "${names[@]}"; do
  i=$((i + 1))
  "$bin/zt_member_client" --router-port "$ROUTER_PORT" --meet 4321 --member-id $((100 + i)) --name "$name" \
    --home "$work/home-$name" --sync "$work/sync" --scenario "$here/$(echo "$name" | tr A-Z a-z).scenario" \
    >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
done

done_all() { [ -e "$work/sync/ann-done" ] && [ -e "$work/sync/bob-done" ]; }
for _ in $(seq 1 1200); do
  done_all && break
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
