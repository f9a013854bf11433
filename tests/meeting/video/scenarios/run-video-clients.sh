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
. "$repo/tests/peers/scenario-clients.sh"
build=$(cd "${1:-$repo/build/ci}" && pwd)
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-video-XXXXXX")
pictures=${2:-$work/pictures}
mkdir -p "$pictures" "$work/sync"
meet=4322
pids=()

trap 'clients_cleanup "$repo"' EXIT

clients_start_peers "$repo" "$here/server.scenario"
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

clients_wait "$work" 3000 test -e "$work/sync/bob-done"

"$bin/zt_peer_query" "$SCRIPT_PROXY" requests >"$work/requests"
rc=0
clients_finish "$work" "${names[@]}" || rc=1
echo "== server video requests"
grep -E 'VideoCtrl|Video' "$work/requests" | grep -E 'setCameraNumberNumber|startVideoEx|batchSubscribeVideo|stopVideo|startVideo|setMultiCameras' || true
if ! grep -q '2' < <(grep -E 'setCameraNumberNumber' "$work/requests"); then
  echo "the server did not record two cameras" >&2
  rc=1
fi
for f in ann-camera1.png ann-camera2.png; do
  [ -s "$pictures/$f" ] || { echo "no picture $f" >&2; rc=1; }
done
exit $rc
