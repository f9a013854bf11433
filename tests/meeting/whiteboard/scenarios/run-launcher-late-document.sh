#!/usr/bin/env bash
# A document page joined late, as a participant who comes late meets it: the local test
# servers and the meeting run "Ann" (host and presenter) through the launcher turn a PDF of
# two pages into a document board and show its second page; only then the meeting run
# "Bob" logs in, on an X display of his own. Bob's board must come up on that page with its
# picture, and his screen must show the page's dark band.
# Screenshots stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/whiteboard/scenarios/run-launcher-late-document.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/board-runs.sh"
scenario_begin "$repo" "${1:-}" wblate
meet=4954
scenario_need xdotool import convert python3
python3 "$here/make-documents.py" "$work/docs" || { echo "the documents were not written" >&2; exit 1; }

scenario_displays 1600x900 ann bob
scenario_peers "$here/launched-documents-server.scenario"
scenario_runs ann:101

# How many pixels of RUN's screen are the page's dark band (#1a1a4d).
band_pixels() { colour_pixels "$1" '#1a1a4d' 10%; }

steps() {
  click_until ann "Document page" titleTab 'Document page: "newBtn" at' ||
    { fail "Ann's document page did not open"; return; }
  click_until ann "Document page" newBtn 'document file dialog opens' ||
    { fail "Ann's \"New\" button on the document page opened no dialog"; return; }
  on ann meeting_run_choose_file "$work/ann" "Open the presentation file" "$work/docs/plan.pdf" ||
    { fail "Ann's document dialog did not open"; return; }
  meeting_run_wait_log "$work/ann" 'document board "plan" made of 2 pages' 180 ||
    { scenario_shots no-plan; fail "Ann's plan did not become a board of 2 pages"; return; }
  meeting_run_place_wait "$work/ann" Board thumb2 60 >/dev/null || { scenario_shots no-thumbs; fail "Ann's overview placed no thumbnail"; return; }
  click_until ann Board thumb2 'board [0-9]+-[0-9]+ shows page 1 step' ||
    { scenario_shots no-click; fail "Ann's thumbnail click turned no page"; return; }
  meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ shows its page' 30 || fail "Ann's board stayed on its overview"

  # Bob comes late: his board opens on the page Ann shows, with its picture.
  scenario_runs bob:102
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ shows page 1 step' 90 ||
    { scenario_shots bob-not-followed; fail "Bob's board did not open on the page Ann shows"; return; }
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ page 1 picture arrived' 90 ||
    { scenario_shots bob-no-picture; fail "the page Ann shows did not reach Bob"; return; }
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ shows its page' 60 ||
    { scenario_shots bob-no-page; fail "Bob's board did not show the page"; return; }
  local n=0
  for _ in $(seq 1 100); do
    n=$(band_pixels bob)
    [ "${n:-0}" -gt 20000 ] && break
    sleep 0.2
  done
  scenario_shots late
  [ "${n:-0}" -gt 20000 ] || fail "Bob's screen shows no page band (${n:-0} pixels)"
}
steps
echo "== Bob's board lines"
grep -aE 'board [0-9]+-[0-9]+ (shows|page)|document board' "$(meeting_run_log "$work/bob")" | sed 's/^[^]]*\] //' | head -n 20
boards_finish ann bob
