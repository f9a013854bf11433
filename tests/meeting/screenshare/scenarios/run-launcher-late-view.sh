#!/usr/bin/env bash
# A share joined late, as a participant who comes late meets it: the local test servers
# with the media relay and the scenario client "Bob" sharing an 800x600 display of his own,
# covered by a green window; only then the meeting run "Ann" (host, not presenter) logs in
# through the launcher. Her run must decode Bob's frames (its log counts them) and her
# window must show his green screen, not an empty page.
#
#   tests/meeting/screenshare/scenarios/run-launcher-late-view.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (the run's log, Bob's output, the screenshots).
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/share-runs.sh"
scenario_begin "$repo" "${1:-}" runlate
meet=4344

scenario_need xdotool import convert

scenario_displays 800x600 b
scenario_peers "$here/late-run.scenario"
DISPLAY=$display_b scenario_client bob 102 zt_member_client --acssvr "$ACSSVR" --scenario "$here/late-bob.scenario"

steps() {
  scenario_waited bob-sharing 120 || { fail "Bob did not share"; return; }
  scenario_runs ann:101
  log=$(meeting_run_log "$work/ann")
  # The decoded frames' count comes every 10 s while frames arrive.
  scenario_logged "$log" 'Screen frames decoded in [0-9.]+ s: [1-9]' 90 || { shot no-frames; fail "Ann's run decoded no frame of Bob's share"; return; }
  # Ann follows the presenter's view: the share's page fills her screen with Bob's picture.
  local p
  p=$(meeting_run_place_wait "$work/ann" "Share view" picture) || { shot no-picture; fail "Ann's run showed no picture"; return; }
  read -r px py <<<"$p"
  # Off the centre, where Bob's pointer and the run's notices lie.
  colour_wait $((px - 100)) $((py - 100)) "#00a000" 60 || { shot no-green; fail "Bob's green screen did not show on Ann's"; return; }
  shot picture
  touch "$work/sync/ann-watched"
  scenario_waited bob-end 90 || fail "the share did not end"
}
steps
# After a failed step too: Bob's scenario ends without waiting for the mark.
touch "$work/sync/ann-watched"
scenario_client_wait bob || fail "Bob's scenario failed"
echo "== Bob"
cat "$work/bob.out"
echo "== Ann's share lines"
grep -aE 'Share view|Share page|Screen frames|getScreenShareInfo|sysmsg: .*screen' "${log:-/dev/null}" | sed 's/^[^]]*\] //'
exit $rc
