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
. "$repo/tests/peers/scenario-clients.sh"
build=$(cd "${1:-$repo/build/ci}" && pwd)
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-members-XXXXXX")
meet=4321
pids=()

trap 'clients_cleanup "$repo"' EXIT

clients_start_peers "$repo" "$here/server.scenario"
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
clients_wait "$work" 1200 ready

"$bin/zt_peer_query" "$SCRIPT_PROXY" members >"$work/server.table"
rc=0
clients_finish "$work" "${names[@]}" || rc=1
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
