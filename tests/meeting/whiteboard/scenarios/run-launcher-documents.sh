#!/usr/bin/env bash
# Documents and pictures on boards as users meet them: the local test servers and three
# meeting runs through the launcher, "Ann" (host and presenter), "Bob" and "Cy", each on an
# X display of its own. Ann creates a whiteboard; Cy, following her, inserts a picture on
# it, which must reach Ann and Bob. Ann then turns a PDF of two pages and a Word document
# into document boards from the document page; their page pictures must reach Bob and Cy.
# Ann turns the PDF's page: Bob, following her, must show the second page. Ann saves it as a
# ".cdd" file and opens that again; its pages must reach Bob and Cy again. No log may say
# that the board module is unavailable. Screenshots stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/whiteboard/scenarios/run-launcher-documents.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" wbdocs
mkdir -p "$work/shots"
meet=4951
runs="ann bob cy"

cleanup() {
  local run
  for run in $runs; do
    meeting_run_stop "$work/$run"
    meeting_run_xvfb_stop "$work/x$run"
  done
}
for tool in xdotool import python3; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
python3 "$here/make-documents.py" "$work/docs" || { echo "the documents were not written" >&2; exit 1; }

declare -A display
for run in $runs; do
  display[$run]=$(meeting_run_xvfb "$work/x$run" 1600x900)
  [ -n "${display[$run]}" ] || { echo "no X server for $run" >&2; exit 1; }
done

peers_start "$repo" "$bin" "$work/peers" "$here/launched-documents-server.scenario" || exit 1

member=101
for run in $runs; do
  mkdir -p "$work/$run"
  printf '[CFG]\nmeetingmicsugg=1\n' >"$work/$run/UserCfg.ini"
  HOME=$work/home-$run DISPLAY=${display[$run]} meeting_run_start "$bin" "$work/$run" $member "${run^}" "$ACSSVR" $meet
  member=$((member + 1))
done
for run in $runs; do
  meeting_run_wait_login "$work/$run" 90 || { echo "the run $run did not log in" >&2; exit 1; }
done

shots() { # stage
  local run
  for run in $runs; do
    DISPLAY=${display[$run]} import -window root "$work/shots/$run-$1.png" 2>/dev/null
  done
}
count() { grep -acE "$2" "$(meeting_run_log "$work/$1")"; }
click_until() { # run what name pattern
  DISPLAY=${display[$1]} meeting_run_click_place_until "$work/$1" "$2" "$3" "$4"
}
# Types a path into RUN's open file dialog titled TITLE and takes it.
choose_file() { # run title path
  local dialog
  dialog=$(DISPLAY=${display[$1]} meeting_run_wait_window "$work/$1" "$2" 30) || return 1
  DISPLAY=${display[$1]} xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
  DISPLAY=${display[$1]} xdotool key ctrl+a
  DISPLAY=${display[$1]} xdotool type --delay 20 "$3" && DISPLAY=${display[$1]} xdotool key Return
}
# Opens the board TITLE from Ann's page WHAT ("Whiteboard page", "Document page") by its tab.
ann_open_tab() { # what title
  local p _
  p=$(meeting_run_place_wait "$work/ann" "$1" "$2" 60) || return 1
  DISPLAY=${display[ann]} meeting_run_click ${p% *} ${p#* }
}
# Converts PATH on Ann's document page; its board must be made of PAGES pages and every
# page picture must reach Bob and Cy.
import_document() { # path pages
  local before_b before_c run title
  before_b=$(count bob 'picture arrived')
  before_c=$(count cy 'picture arrived')
  click_until ann "Document page" newBtn 'document file dialog opens' ||
    { fail "Ann's \"New\" button on the document page opened no dialog"; return 1; }
  choose_file ann "Open the presentation file" "$1" || { fail "Ann's document dialog did not open"; return 1; }
  title=$(basename "${1%.*}")
  meeting_run_wait_log "$work/ann" "document board \"$title\" made of $2 pages" 180 ||
    { shots no-$title; fail "Ann's $title did not become a board of $2 pages"; return 1; }
  for run in bob cy; do
    local before=$before_b
    [ $run = cy ] && before=$before_c
    for _ in $(seq 1 600); do
      [ "$(count $run 'picture arrived')" -ge $((before + $2)) ] && break
      sleep 0.1
    done
    [ "$(count $run 'picture arrived')" -ge $((before + $2)) ] ||
      fail "the pages of $title did not all reach $run"
  done
}

steps() {
  local p before cy_id
  # Ann's whiteboard, which Cy's page shows as he follows her.
  click_until ann "Whiteboard page" titleTab 'Whiteboard page: "newBtn" at' ||
    { fail "Ann's whiteboard page did not open"; return; }
  click_until ann "Whiteboard page" newBtn 'create whiteboard "Ann-Whitboard1"' ||
    { fail "Ann's \"New\" button created no whiteboard"; return; }
  ann_open_tab "Whiteboard page" Ann-Whitboard1 || { fail "Ann's whiteboard tab was not placed"; return; }
  meeting_run_wait_log "$work/cy" 'Board: "tb_addPic" at' 60 || { shots cy-no-board; fail "Cy's page shows no board"; return; }

  # Cy inserts a picture; the element and its picture reach Ann and Bob.
  cy_id=$(meeting_run_term_id "$bin" "$SCRIPT_PROXY" Cy)
  before=$(count ann 'notify getFile suceess')
  for _ in 1 2 3 4 5 6; do
    p=$(meeting_run_place "$work/cy" Board tb_addPic)
    DISPLAY=${display[cy]} meeting_run_click ${p% *} ${p#* }
    DISPLAY=${display[cy]} meeting_run_wait_window "$work/cy" "Open a picture" 5 >/dev/null && break
  done
  choose_file cy "Open a picture" "$work/docs/sticker.png" || { fail "Cy's picture dialog did not open"; return; }
  for run in ann bob; do
    meeting_run_wait_log "$work/$run" "page 0 shows element [0-9]+-[0-9]+ of $cy_id" 60 ||
      fail "$run's board did not take Cy's picture"
    meeting_run_wait_log "$work/$run" 'notify getFile suceess' 60 || fail "Cy's picture did not reach $run"
  done
  shots picture

  # Ann's documents.
  click_until ann "Document page" titleTab 'Document page: "newBtn" at' ||
    { fail "Ann's document page did not open"; return; }
  import_document "$work/docs/plan.pdf" 2 || return
  shots pdf
  import_document "$work/docs/notes.docx" 1 || return
  shots docx

  # Ann shows the PDF and turns to its second page; Bob follows.
  ann_open_tab "Document page" plan || { fail "Ann's plan tab was not placed"; return; }
  meeting_run_wait_log "$work/ann" 'Board: "wb_pageDown" at' 60 || { fail "Ann's plan shows no page buttons"; return; }
  click_until ann Board wb_pageDown 'board [0-9]+-[0-9]+ shows page 1 step' ||
    { shots no-turn; fail "Ann's page turn did nothing"; return; }
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ shows page 1 step' 60 || fail "Bob did not follow Ann's page turn"
  meeting_run_wait_log "$work/cy" 'board [0-9]+-[0-9]+ shows page 1 step' 60 || fail "Cy did not follow Ann's page turn"
  shots turned

  # Ann saves the PDF's board as a document file (its pages as pictures beside it) and
  # opens the file again as a new document, whose pages reach Bob and Cy once more.
  mkdir -p "$work/saved"
  DISPLAY=${display[ann]} meeting_run_click_place_until "$work/ann" Board wb_save 'board save dialog opens' ||
    { fail "Ann's save button opened no dialog"; return; }
  choose_file ann "Save this document" "$work/saved/plan.cdd" || { fail "Ann's save dialog did not open"; return; }
  meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ saved as plan\.cdd' 60 || { fail "Ann's plan was not saved"; return; }
  for _ in $(seq 1 300); do
    [ -f "$work/saved/plan.jpg/plan_2.jpg" ] && break
    sleep 0.1
  done
  [ -f "$work/saved/plan.jpg/plan_2.jpg" ] || fail "the pictures of Ann's plan were not written beside it"
  local before_b before_c
  before_b=$(count bob 'picture arrived')
  before_c=$(count cy 'picture arrived')
  click_until ann "Document page" newBtn 'document file dialog opens' || { fail "no second document dialog"; return; }
  choose_file ann "Open the presentation file" "$work/saved/plan.cdd" || { fail "Ann's document dialog did not open"; return; }
  meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ loaded from plan\.cdd' 60 || { fail "Ann's plan.cdd did not open"; return; }
  for _ in $(seq 1 600); do
    [ "$(count bob 'picture arrived')" -ge $((before_b + 2)) ] && [ "$(count cy 'picture arrived')" -ge $((before_c + 2)) ] && break
    sleep 0.1
  done
  [ "$(count bob 'picture arrived')" -ge $((before_b + 2)) ] || fail "the reopened plan's pages did not reach Bob"
  [ "$(count cy 'picture arrived')" -ge $((before_c + 2)) ] || fail "the reopened plan's pages did not reach Cy"
  ann_open_tab "Document page" plan-Ann || fail "Ann's reopened plan has no tab"
  shots reopened
}
steps

for run in $runs; do
  grep -aq "board module unavailable" "$(meeting_run_log "$work/$run")" &&
    fail "$run's log says the board module is unavailable"
done
meeting_run_crashed "$work" && fail "a run crashed"
exit $rc
