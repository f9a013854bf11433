#!/usr/bin/env bash
# Two headless clients in one video meeting through the local test servers and the media
# relay: Ann with two synthetic cameras, Bob the host who opens and watches them. Prints
# both clients' output and the server's video requests; leaves Bob's pictures in the
# given folder. Exit code 0 when both finished their scenarios and the server recorded
# Ann's two cameras.
#
#   tests/meeting/video/scenarios/run-video-clients.sh [build dir] [picture dir]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-video-XXXXXX")
pictures=${2:-$work/pictures}
mkdir -p "$pictures" "$work/sync"
meet=4322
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
ACSSVR=$(env_value ACSSVR)
[ -n "$ACSSVR" ] || { echo "the media relay did not start" >&2; exit 1; }

names=(Ann Bob)
i=0
for name in "${names[@]}"; do
  i=$((i + 1))
  "$bin/zt_member_client" --router-port "$ROUTER_PORT" --acssvr "$ACSSVR" --meet $meet \
    --member-id $((100 + i)) --name "$name" --home "$work/home-$name" --sync "$work/sync" \
    --pictures "$pictures" --scenario "$here/$(echo "$name" | tr A-Z a-z).scenario" \
    >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
done

failed() { grep -qh '^FAILED' "$work"/*.out 2>/dev/null; }
for _ in $(seq 1 3000); do
  [ -e "$work/sync/bob-done" ] && break
  failed && break
  alive=0
  for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
  [ $alive -eq 0 ] && break
  sleep 0.1
done

"$bin/zt_peer_query" "$SCRIPT_PROXY" requests >"$work/requests"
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
echo "== server video requests"
grep -E 'VideoCtrl|Video' "$work/requests" | grep -E 'setCameraNumberNumber|startVideoEx|batchSubscribeVideo|stopVideo|startVideo|setMultiCameras' || true
if ! grep -E 'setCameraNumberNumber' "$work/requests" | grep -q '2'; then
  echo "the server did not record two cameras" >&2
  rc=1
fi
for f in ann-camera1.png ann-camera2.png; do
  [ -s "$pictures/$f" ] || { echo "no picture $f" >&2; rc=1; }
done
exit $rc
