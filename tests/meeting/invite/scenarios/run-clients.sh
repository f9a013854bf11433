#!/usr/bin/env bash
# Runs headless clients in one meeting against the local test servers, each following
# its scenario file, and prints each client's output. Exit code 0 when every client
# finished its scenario.
#
#   tests/meeting/invite/scenarios/run-clients.sh <build dir> <story> <name>[:<pdtype>] ...
#
# <story>: the files <story>-server.scenario (the test server's script) and
# <story>-<name in lower case>.scenario (each client's steps) in this folder, or in the
# folder ZT_STORY_DIR names; the last
# client's "<name>-done" mark ends the wait. A <pdtype> logs that client in as a bridge
# terminal. Member ids are 101, 102 ... in argument order. The names in ZT_PANEL_CLIENTS
# run the client with a member panel window (offscreen without a display).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/scenario-clients.sh"
build=$(cd "$1" && pwd)
stories=${ZT_STORY_DIR:-$here}
story=$2
shift 2
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-$story-XXXXXX")
pids=()
# Without a display a panel client draws offscreen.
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen

trap 'clients_cleanup "$repo"' EXIT

clients_start_peers "$repo" "$stories/$story-server.scenario"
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
  client=zt_member_client
  case " ${ZT_PANEL_CLIENTS:-} " in *" $name "*) client=zt_member_panel_client ;; esac
  "$bin/$client" --router-port "$ROUTER_PORT" --meet 4321 --member-id $((100 + i)) --name "$name" \
    --home "$work/home-$name" --sync "$work/sync" --scenario "$stories/$story-$lower.scenario" \
    ${pdtype:+--pdtype "$pdtype"} >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
done

all_done() {
  local name
  for name in "${names[@]}"; do
    [ -e "$work/sync/$(echo "$name" | tr A-Z a-z)-done" ] || return 1
  done
}
clients_wait "$work" 1200 all_done
rc=0
clients_finish "$work" "${names[@]}" || rc=1
exit $rc
