#!/usr/bin/env bash
# A meeting of three against the local test servers: Ann with a window showing the member
# panel (needs a display, e.g. under scripts/with-test-env.sh), Bob and Cy without
# windows. Ann renames herself through the panel; all three must show the new name.
# Pictures of Ann's panel go to the given folder (default: a temporary one, removed).
#
#   tests/meeting/members/ui/scenarios/run-panel-client.sh [build dir] [picture dir]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-panel-XXXXXX")
shots=${2:-$work/shots}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
meet=4322
# Without a display the window is drawn offscreen; the pictures are the same.
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  ZT_PEERS_BIN=$bin "$repo/tests/peers/peers.sh" stop "$work/peers" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

ZT_PEERS_WATCH_PID=$$ ZT_PEERS_BIN=$bin ZT_PEERS_SCENARIO=$here/../../scenarios/server.scenario \
  "$repo/tests/peers/peers.sh" start "$work/peers" >/dev/null || { echo "peers did not start" >&2; exit 1; }
ROUTER_PORT=$(sed -n "s/^ROUTER_PORT=//p" "$work/peers/peers.env")
mkdir -p "$work/sync"
sed "s|SHOTDIR|$shots|g" "$here/ann.scenario" >"$work/ann.scenario"

names=(Ann Bob Cy)
i=0
for name in "${names[@]}"; do
  i=$((i + 1))
  client=zt_member_client
  scenario=$here/$(echo "$name" | tr A-Z a-z).scenario
  if [ "$name" = Ann ]; then
    client=zt_member_panel_client
    scenario=$work/ann.scenario
  fi
  "$bin/$client" --router-port "$ROUTER_PORT" --meet $meet --member-id $((100 + i)) --name "$name" \
    --home "$work/home-$name" --sync "$work/sync" --scenario "$scenario" \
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
ls "$shots"
exit $rc
