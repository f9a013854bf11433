#!/usr/bin/env bash
# Documents and pictures on boards as users meet them: the local test servers and three
# meeting runs through the launcher, "Ann" (host and presenter), "Bob" and "Cy", each on an
# X display of its own. Ann creates a whiteboard; Cy, following her, inserts a picture on
# it, which must reach Ann and Bob. Ann then turns a PDF of two pages and a Word document
# into document boards from the document page; their page pictures must reach Bob and Cy.
# Ann saves her whiteboard as a ".cbb" file and imports it again from the whiteboard page's
# "New" menu: the board must come back with Cy's picture and reach Bob and Cy. Ann turns
# the PDF's page in free mode and takes the follow mode then offered to her; Bob, following
# her, must show the second page. Ann saves the PDF's board as a ".cdd" file and opens that
# again; its pages must reach Bob and Cy again. No log may say that the board module is
# unavailable. Screenshots stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/whiteboard/scenarios/run-launcher-documents.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/board-runs.sh"
scenario_begin "$repo" "${1:-}" wbdocs
meet=4951
runs="ann bob cy"
scenario_need xdotool import python3
python3 "$here/make-documents.py" "$work/docs" || { echo "the documents were not written" >&2; exit 1; }
scenario_displays 1600x900 ann bob cy
scenario_peers "$here/launched-documents-server.scenario"
scenario_runs ann:101 bob:102 cy:103
declare -A display=([ann]=$display_ann [bob]=$display_bob [cy]=$display_cy)

shots() { scenario_shots "$1"; }
click_until() { # run what name pattern
  DISPLAY=${display[$1]} meeting_run_click_place_until "$work/$1" "$2" "$3" "$4"
}
choose_file() { # run title path
  DISPLAY=${display[$1]} meeting_run_choose_file "$work/$1" "$2" "$3"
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

  # Ann saves her whiteboard as a board file (its page as a picture beside it) and imports
  # it again: the new board holds Cy's picture, and Bob's and Cy's boards take it.
  mkdir -p "$work/saved"
  local imported='board [0-9]+-[0-9]+ page 0 (holds|imported) [1-9][0-9]* elements' before_b before_c
  before_b=$(count bob "$imported")
  before_c=$(count cy "$imported")
  click_until ann Board wb_save 'board save dialog opens' || { fail "Ann's save button opened no dialog"; return; }
  choose_file ann "Save whiteboard" "$work/saved/sketch.cbb" || { fail "Ann's save dialog did not open"; return; }
  meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ saved as sketch\.cbb' 60 ||
    { fail "Ann's whiteboard was not saved"; return; }
  for _ in $(seq 1 300); do
    [ -s "$work/saved/sketch.jpg" ] && break
    sleep 0.1
  done
  [ -s "$work/saved/sketch.jpg" ] || fail "the picture of Ann's whiteboard was not written beside it"
  click_until ann "Whiteboard page" newBtnArrow 'New menu: "Import a whiteboard" at' ||
    { shots no-menu; fail "the \"New\" button's menu did not open"; return; }
  click_until ann "New menu" "Import a whiteboard" 'board file dialog opens' ||
    { fail "\"Import a whiteboard\" opened no dialog"; return; }
  choose_file ann "Import a whiteboard file" "$work/saved/sketch.cbb" || { fail "Ann's import dialog did not open"; return; }
  meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ loaded from sketch\.cbb' 60 ||
    { shots no-import; fail "Ann's sketch.cbb did not open"; return; }
  ann_open_tab "Whiteboard page" sketch || fail "Ann's imported sketch has no tab"
  for run in bob cy; do
    local before=$before_b
    [ $run = cy ] && before=$before_c
    for _ in $(seq 1 600); do
      [ "$(count $run "$imported")" -gt "$before" ] && break
      sleep 0.1
    done
    [ "$(count $run "$imported")" -gt "$before" ] || fail "the imported sketch's picture did not reach $run"
  done
  shots imported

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
  # In free mode her first page turn by hand offers follow mode, which she takes.
  click_until ann "Sync mode" button 'Sync menu: "UI free" at' || { fail "Ann's sync mode menu did not open"; return; }
  click_until ann "Sync menu" "UI free" 'setCurrentSyncMode: 1' || { fail "Ann could not choose free mode"; return; }
  # Follow mode is offered only once boards have been open for 15 s: on a quick machine
  # the turn waits until Ann's first board has been shown that long.
  local first ready
  first=$(grep -aE -m1 'board [0-9]+-[0-9]+ shows page' "$(meeting_run_log "$work/ann")" | cut -c1-19)
  if [ -n "$first" ]; then
    ready=$(($(date -d "$first" +%s) + 17))
    while [ "$(date +%s)" -lt "$ready" ]; do sleep 0.5; done
  fi
  click_until ann Board wb_pageDown 'board [0-9]+-[0-9]+ shows page 1 step' ||
    { shots no-turn; fail "Ann's page turn did nothing"; return; }
  meeting_run_wait_log "$work/ann" 'follow mode question asked' 30 || { shots no-question; fail "Ann was not offered follow mode"; return; }
  local box
  box=$(DISPLAY=${display[ann]} meeting_run_box "$work/ann" 30) || { fail "the follow mode question did not show"; return; }
  shots question
  for _ in 1 2 3 4 5 6; do
    DISPLAY=${display[ann]} xdotool windowactivate --sync "$box" >/dev/null 2>&1
    DISPLAY=${display[ann]} xdotool key Return
    meeting_run_wait_log "$work/ann" 'follow mode question answered yes' 5 && break
  done
  meeting_run_wait_log "$work/ann" 'setCurrentSyncMode: 0' 30 || fail "Ann's yes did not set follow mode"
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ shows page 1 step' 60 || fail "Bob did not follow Ann's page turn"
  meeting_run_wait_log "$work/cy" 'board [0-9]+-[0-9]+ shows page 1 step' 60 || fail "Cy did not follow Ann's page turn"
  shots turned

  # Ann saves the PDF's board as a document file (its pages as pictures beside it) and
  # opens the file again as a new document, whose pages reach Bob and Cy once more.
  DISPLAY=${display[ann]} meeting_run_click_place_until "$work/ann" Board wb_save 'board save dialog opens' ||
    { fail "Ann's save button opened no dialog"; return; }
  choose_file ann "Save this document" "$work/saved/plan.cdd" || { fail "Ann's save dialog did not open"; return; }
  meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ saved as plan\.cdd' 60 || { fail "Ann's plan was not saved"; return; }
  for _ in $(seq 1 300); do
    [ -f "$work/saved/plan.jpg/plan_2.jpg" ] && break
    sleep 0.1
  done
  [ -f "$work/saved/plan.jpg/plan_2.jpg" ] || fail "the pictures of Ann's plan were not written beside it"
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

boards_finish $runs
