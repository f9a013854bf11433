#!/usr/bin/env bash
# The view controls of a document board as users meet them: the local test servers and two
# meeting runs through the launcher, "Ann" (host and presenter) and "Bob", each on an X
# display of its own. Ann turns a PDF of two pages into a document board: it opens on its
# page overview for both. Ann clicks the second page's thumbnail: her board shows that
# page, and Bob, following her, leaves the overview on the same page. Ann turns the page a
# quarter to the right from the rotate menu: Bob's page turns with hers. Ann puts a screen
# capture on the page; it reaches Bob. Screenshots stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/whiteboard/scenarios/run-launcher-document-views.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/board-runs.sh"
scenario_begin "$repo" "${1:-}" wbviews
meet=4952
runs="ann bob"

cleanup() {
  local run
  for run in $runs; do
    meeting_run_stop "$work/$run"
    meeting_run_xvfb_stop "$work/x$run"
  done
}
scenario_need xdotool import python3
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
# True when the pixel (x, y) of RUN's screen is grey rather than white.
dimmed() { # run x y
  DISPLAY=${display[$1]} import -window root png:- 2>/dev/null |
    convert - -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' 'NR > 1 { if ($3 + $4 + $5 < 700) found = 1 } END { exit !found }'
}
# Drags RUN's pointer from (x1, y1) to (x2, y2) in small steps with button 1 down.
drag() { # run x1 y1 x2 y2
  local i
  DISPLAY=${display[$1]} xdotool mousemove "$2" "$3" mousedown 1
  for i in $(seq 1 12); do
    DISPLAY=${display[$1]} xdotool mousemove $(($2 + ($4 - $2) * i / 12)) $(($3 + ($5 - $3) * i / 12))
  done
  DISPLAY=${display[$1]} xdotool mouseup 1
}
click_until() { # run what name pattern
  DISPLAY=${display[$1]} meeting_run_click_place_until "$work/$1" "$2" "$3" "$4"
}

steps() {
  click_until ann "Document page" titleTab 'Document page: "newBtn" at' ||
    { fail "Ann's document page did not open"; return; }
  click_until ann "Document page" newBtn 'document file dialog opens' ||
    { fail "Ann's \"New\" button on the document page opened no dialog"; return; }
  DISPLAY=${display[ann]} meeting_run_choose_file "$work/ann" "Open the presentation file" "$work/docs/plan.pdf" ||
    { fail "Ann's document dialog did not open"; return; }
  meeting_run_wait_log "$work/ann" 'document board "plan" made of 2 pages' 180 ||
    { shots no-plan; fail "Ann's plan did not become a board of 2 pages"; return; }

  # Both open the board on its overview.
  for run in $runs; do
    meeting_run_wait_log "$work/$run" 'board [0-9]+-[0-9]+ shows the page overview' 60 ||
      fail "$run's plan did not open on its overview"
  done
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ page 1 picture arrived' 60 ||
    fail "the second page of Ann's plan did not reach Bob"
  meeting_run_place_wait "$work/ann" Board thumb2 60 >/dev/null || { shots no-thumbs; fail "Ann's overview placed no thumbnail"; return; }
  shots overview

  # Ann's click on the second thumbnail shows that page, for Bob too.
  click_until ann Board thumb2 'board [0-9]+-[0-9]+ shows page 1 step' ||
    { shots no-click; fail "Ann's thumbnail click turned no page"; return; }
  meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ shows its page' 30 || fail "Ann's board stayed on its overview"
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ shows page 1 step' 60 || fail "Bob did not follow Ann's page"
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ shows its page' 60 || fail "Bob's board stayed on its overview"
  shots page

  # Ann turns the page a quarter to the right; Bob's page turns with it.
  meeting_run_place_wait "$work/ann" Board wb_rotate 60 >/dev/null || { fail "Ann's board shows no rotate button"; return; }
  local turned=0 log before
  log=$(meeting_run_log "$work/ann")
  for _ in 1 2 3 4 5 6; do
    # The menu logs where its turns lie once it is open.
    before=$(grep -ac 'Board: "wb_right" at' "$log")
    DISPLAY=${display[ann]} meeting_run_click $(meeting_run_place "$work/ann" Board wb_rotate)
    for _ in $(seq 1 30); do
      [ "$(grep -ac 'Board: "wb_right" at' "$log")" -gt "$before" ] && break
      sleep 0.1
    done
    if [ "$(grep -ac 'Board: "wb_right" at' "$log")" -gt "$before" ]; then
      DISPLAY=${display[ann]} meeting_run_click $(meeting_run_place "$work/ann" Board wb_right)
      meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ turned 90 degrees' 3 && { turned=1; break; }
    fi
    DISPLAY=${display[ann]} xdotool key Escape
  done
  [ $turned = 1 ] || { shots no-rotate; fail "Ann's rotate menu turned nothing"; return; }
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ turned 90 degrees' 60 || fail "Bob's page did not turn with Ann's"
  shots rotated

  # Ann puts a screen capture on the page: she selects an area and double-clicks it; the
  # picture reaches Bob's page.
  local ann_id captured=0
  ann_id=$(meeting_run_term_id "$bin" "$SCRIPT_PROXY" Ann)
  click_until ann Board tb_cutScreen 'board [0-9]+-[0-9]+ screen capture starts' ||
    { shots no-capture; fail "Ann's screenshot button started no capture"; return; }
  # The capture window covers the screen with a dimmed copy of it: the white page greys.
  for _ in $(seq 1 100); do
    dimmed ann 300 300 && break
    sleep 0.1
  done
  dimmed ann 300 300 || { shots no-capture-window; fail "Ann's capture window did not open"; return; }
  drag ann 650 300 1000 500 # across the page's dark band
  for _ in 1 2 3; do
    DISPLAY=${display[ann]} xdotool mousemove 820 400 click --repeat 2 --delay 80 1
    meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ page 1 takes a screen capture' 5 && { captured=1; break; }
  done
  [ $captured = 1 ] || { shots no-captured; fail "Ann's capture was not put on her page"; return; }
  meeting_run_wait_log "$work/bob" "page 1 shows element [0-9]+-[0-9]+ of $ann_id" 60 ||
    fail "Ann's capture did not reach Bob's page"
  shots captured
}
steps

boards_finish $runs
