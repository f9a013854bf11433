#!/usr/bin/env bash
# A meeting of three against the local test servers, Ann, Bob and Cy, each following its
# scenario file; some with a window showing the member panel (needs a display, e.g. under
# scripts/with-test-env.sh), the others without windows. The scenario set is a folder
# with ann.scenario, bob.scenario and cy.scenario, optionally "panels" (the names that get
# the panel, default Ann) and server.scenario (default: the member scenarios' one).
# SHOTDIR in the scenarios stands for the picture folder (default: a temporary one,
# removed). The default set: Ann renames herself through the panel; all three must show
# the new name.
#
#   tests/meeting/members/ui/scenarios/run-panel-client.sh [build dir] [picture dir] [set]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-panel-XXXXXX")
shots=${2:-$work/shots}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
scenarios=$(cd "${3:-$here}" && pwd)
server=$scenarios/server.scenario
[ -e "$server" ] || server=$here/../../scenarios/server.scenario
panels=Ann
[ -e "$scenarios/panels" ] && panels=$(cat "$scenarios/panels")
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

ZT_PEERS_WATCH_PID=$$ ZT_PEERS_BIN=$bin ZT_PEERS_SCENARIO=$server \
  "$repo/tests/peers/peers.sh" start "$work/peers" >/dev/null || { echo "peers did not start" >&2; exit 1; }
ROUTER_PORT=$(sed -n "s/^ROUTER_PORT=//p" "$work/peers/peers.env")
SCRIPT_PROXY=$(sed -n "s/^SCRIPT_PROXY=//p" "$work/peers/peers.env")
mkdir -p "$work/sync"

names=(Ann Bob Cy)
i=0
for name in "${names[@]}"; do
  i=$((i + 1))
  client=zt_member_client
  case " $panels " in *" $name "*) client=zt_member_panel_client ;; esac
  scenario=$work/$name.scenario
  sed "s|SHOTDIR|$shots|g" "$scenarios/$(echo "$name" | tr A-Z a-z).scenario" >"$scenario"
  "$bin/$client" --router-port "$ROUTER_PORT" --meet $meet --member-id $((100 + i)) --name "$name" \
    --home "$work/home-$name" --sync "$work/sync" --scenario "$scenario" --script "$SCRIPT_PROXY" \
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
