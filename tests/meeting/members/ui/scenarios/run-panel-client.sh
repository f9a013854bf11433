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
. "$repo/tests/peers/scenario-clients.sh"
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

trap 'clients_cleanup "$repo"' EXIT

clients_start_peers "$repo" "$server"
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
    ${PORTAL_URL:+--phonebk "$PORTAL_URL"} >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
done

ready() { [ -e "$work/sync/ann-printed" ] && [ -e "$work/sync/bob-printed" ] && [ -e "$work/sync/cy-printed" ]; }
clients_wait "$work" 1200 ready
rc=0
clients_finish "$work" "${names[@]}" || rc=1
ls "$shots"
exit $rc
