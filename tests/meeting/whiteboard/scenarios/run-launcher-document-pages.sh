#!/usr/bin/env bash
# Document pages, the board clipboard and leaving during an upload, as users meet them: the
# local test servers and two meeting runs through the launcher, "Ann" (host and presenter)
# and "Bob", each on an X display of its own.
# - Ann turns a presentation whose red block enters on the first click into a document
#   board, keeping its animations. She steps once: Bob's page shows the red block. She
#   zooms to the page width and scrolls to the page's end: the page-turn bar shows. The
#   corner "Page down" button turns both to the second slide.
# - On a whiteboard Ann copies a rectangle: another program reads it from the clipboard as
#   a PNG. A picture and a text that xclip puts on the clipboard paste as elements that
#   reach Bob. "Save picture as..." writes the rectangle as a picture.
# - With the file server holding her uploads, Ann turns a PDF into a document board and
#   leaves: she is warned, answers yes, and the file server sees the uploads cancelled.
# Screenshots stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/whiteboard/scenarios/run-launcher-document-pages.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/board-runs.sh"
scenario_begin "$repo" "${1:-}" wbpages
meet=4953
scenario_need xdotool xclip xprop import convert python3 soffice

python3 "$here/make-documents.py" "$work/docs" && python3 "$here/make-presentation.py" "$work/docs" ||
  { echo "the documents were not written" >&2; exit 1; }

scenario_displays 1600x900 ann bob
scenario_peers "$here/launched-documents-server.scenario"
# Ann keeps presentations' animations.
cfg_ann=("pptanimas=1")
scenario_runs ann:101 bob:102
ann_id=$(meeting_run_term_id "$bin" "$SCRIPT_PROXY" Ann)

# How many pixels of RUN's screen are the presentation's red (#d01010).
red_pixels() { colour_pixels "$1" '#d01010' 12%; }
# Keys typed into RUN's page: a click on it first gives it the keyboard, until PATTERN.
keys_until() { # run key pattern
  local p before
  p=$(meeting_run_place "$work/$1" Board page)
  before=$(count "$1" "$3")
  for _ in 1 2 3 4 5 6; do
    on "$1" meeting_run_click ${p% *} ${p#* }
    on "$1" xdotool key "$2"
    more "$1" "$3" "$before" 5 && return 0
  done
  return 1
}
# RUN's open modal window (a message box or dialog) other than EXCEPT: its id; 1 when none
# came within 60 s. Help pop-ups and menus are not modal.
modal_window() { # run [except]
  local pid w
  pid=$(cat "$work/$1/run.pid")
  for _ in $(seq 1 600); do
    for w in $(on "$1" xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$w" = "${2:-}" ] && continue
      grep -q _NET_WM_STATE_MODAL < <(on "$1" xprop -id "$w" _NET_WM_STATE 2>/dev/null) && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# Answers RUN's next modal window (or the one titled TITLE) with its focused or default
# button and waits until it is gone: its id; 1 when none came or it stayed.
answer() { # run [title]
  local w
  if [ -n "${2:-}" ]; then
    w=$(on "$1" meeting_run_wait_window "$work/$1" "$2" 60) || return 1
  else
    w=$(modal_window "$1" "${answered:-}") || return 1
  fi
  on "$1" xdotool windowactivate --sync "$w" >/dev/null 2>&1
  on "$1" xdotool key Return
  answered=$w
  for _ in $(seq 1 100); do
    [ -z "$(on "$1" xdotool search --all --onlyvisible --pid "$(cat "$work/$1/run.pid")" 2>/dev/null | grep -x "$w")" ] &&
      return 0
    sleep 0.1
  done
  return 1
}
# Drags RUN's pointer from (x1, y1) to (x2, y2) in small steps with button 1 down.
drag() { # run x1 y1 x2 y2
  local i
  on "$1" meeting_run_pointer_to "$2" "$3"
  on "$1" xdotool mousedown 1
  for i in $(seq 1 12); do
    on "$1" xdotool mousemove $(($2 + ($4 - $2) * i / 12)) $(($3 + ($5 - $3) * i / 12))
    sleep 0.03
  done
  on "$1" xdotool mouseup 1
}

presentation() {
  click_until ann "Document page" titleTab 'Document page: "newBtn" at' ||
    { fail "Ann's document page did not open"; return 1; }
  click_until ann "Document page" newBtn 'document file dialog opens' ||
    { fail "Ann's \"New\" button on the document page opened no dialog"; return 1; }
  on ann meeting_run_choose_file "$work/ann" "Open the presentation file" "$work/docs/steps.pptx" ||
    { fail "Ann's document dialog did not open"; return 1; }
  answer ann "PPT animation" || { fail "Ann was not asked about the animations"; return 1; }
  meeting_run_wait_log "$work/ann" 'document board "steps" made of 2 pages' 180 ||
    { scenario_shots no-steps; fail "Ann's presentation did not become a board of 2 pages"; return 1; }
  for run in ann bob; do
    meeting_run_wait_log "$work/$run" 'board [0-9]+-[0-9]+ shows the page overview' 60 ||
      fail "$run's presentation did not open on its overview"
  done
  click_until ann Board wb_fromThum 'board [0-9]+-[0-9]+ shows its page' ||
    { fail "Ann's board stayed on its overview"; return 1; }
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ shows its page' 60 || fail "Bob's board stayed on its overview"
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ page 0 picture arrived' 60 ||
    { fail "the first slide did not reach Bob"; return 1; }
  sleep 1
  scenario_shots slide
  local before after
  before=$(red_pixels bob)

  # Ann's first step lets the red block in, for Bob too.
  click_until ann Board wb_pageDown 'board [0-9]+-[0-9]+ shows page 0 step 1' ||
    { fail "Ann's \"Next\" stepped nothing"; return 1; }
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ shows page 0 step 1' 60 || fail "Bob did not follow Ann's step"
  for _ in $(seq 1 50); do
    after=$(red_pixels bob)
    [ "$after" -gt $((before + 5000)) ] && break
    sleep 0.2
  done
  scenario_shots step
  [ "$after" -gt $((before + 5000)) ] || fail "Bob's page does not show the step (red pixels $before, then $after)"

  # Zoomed in, the slide scrolls; its end offers the next slide.
  keys_until ann ctrl+equal 'board [0-9]+-[0-9]+ zoom 2 shows' ||
    { scenario_shots no-zoom; fail "Ann's page did not zoom"; return 1; }
  local p
  p=$(meeting_run_place "$work/ann" Board page)
  for _ in $(seq 1 10); do
    on ann meeting_run_pointer_to ${p% *} ${p#* }
    on ann xdotool click --repeat 10 --delay 30 5
    meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ page 0 offers the next page' 2 && break
  done
  meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ page 0 offers the next page' 1 ||
    { scenario_shots no-bar; fail "the end of Ann's page offered no page-turn bar"; }
  scenario_shots turn-bar
  click_until ann Board cornerDown 'board [0-9]+-[0-9]+ shows page 1 step 0' ||
    { scenario_shots no-corner; fail "the corner \"Page down\" button turned no page"; return 1; }
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ shows page 1 step 0' 60 || fail "Bob did not follow Ann's page turn"
  scenario_shots second-slide
}

clipboard() {
  click_until ann "Whiteboard page" titleTab 'Whiteboard page: "newBtn" at' ||
    { fail "Ann's whiteboard page did not open"; return 1; }
  click_until ann "Whiteboard page" newBtn 'create whiteboard "Ann-Whitboard1"' ||
    { fail "Ann's \"New\" button created no whiteboard"; return 1; }
  meeting_run_place_wait "$work/ann" Board page 60 >/dev/null || { fail "Ann's board did not open"; return 1; }
  local p px py elements
  elements() { count bob "page 0 shows element [0-9]+-[0-9]+ of $ann_id"; }
  p=$(meeting_run_place "$work/ann" Board page)
  read -r px py <<<"$p"

  # A filled rectangle left of the page's centre.
  click_until ann Board tb_rect2 'board tool 10' || { fail "Ann could not pick the rectangle"; return 1; }
  local before
  before=$(elements)
  drag ann $((px - 300)) $((py - 100)) $((px - 150)) "$py"
  more bob "page 0 shows element [0-9]+-[0-9]+ of $ann_id" "$before" 60 ||
    { scenario_shots no-rectangle; fail "Ann's rectangle did not reach Bob"; return 1; }
  click_until ann Board tb_sel 'board tool 0' || { fail "Ann could not pick the select tool"; return 1; }

  # Selected with a frame around it and copied alone, the rectangle is a PNG for other
  # programs.
  for _ in 1 2 3 4 5 6; do
    drag ann $((px - 340)) $((py - 140)) $((px - 110)) $((py + 40))
    on ann xdotool key ctrl+c
    meeting_run_wait_log "$work/ann" 'board [0-9]+-[0-9]+ page 0 copied 1 elements' 3 && break
  done
  meeting_run_wait_log "$work/ann" 'copied 1 elements' 1 ||
    { scenario_shots no-copy; fail "Ann's rectangle was not copied"; return 1; }
  on ann xclip -o -selection clipboard -t image/png >"$work/copied.png" 2>/dev/null
  [ "$(head -c 8 "$work/copied.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] &&
    convert "$work/copied.png" -format '%w %h' info: >/dev/null 2>&1 ||
    fail "the clipboard gave no PNG of Ann's rectangle"

  # A picture, then a text, put there by another program: each lands at the pointer (the
  # page's centre, where each paste clicks first), the text below the picture, neither at
  # the top-left.
  local what
  for what in picture text; do
    if [ $what = picture ]; then
      on ann xclip -selection clipboard -t image/png -i "$work/docs/sticker.png"
    else
      printf 'pasted from another program' | on ann xclip -selection clipboard
    fi
    before=$(elements)
    keys_until ann ctrl+v 'pasted 1 elements from the system clipboard' ||
      { scenario_shots "no-$what"; fail "Ann's paste of the $what added nothing"; continue; }
    more bob "page 0 shows element [0-9]+-[0-9]+ of $ann_id" "$before" 60 || fail "the pasted $what did not reach Bob"
  done
  local places
  places=$(grep -oE 'pasted 1 elements from the system clipboard at \([0-9-]+, [0-9-]+\)' \
    "$(meeting_run_log "$work/ann")" | sed 's/.* at //' | tail -2)
  [ "$(sort -u <<<"$places" | wc -l)" = 2 ] && ! grep -qx '(0, 50)' <<<"$places" ||
    fail "the picture and the text were pasted at $(echo $places), not at the pointer apart"
  scenario_shots pasted

  # "Save picture as..." from the rectangle's context menu.
  local menu saved=0
  for _ in 1 2 3 4 5 6; do
    before=$(count ann 'Board menu: "Save picture as..." at')
    on ann meeting_run_click $((px - 225)) $((py - 50)) 3
    if more ann 'Board menu: "Save picture as..." at' "$before" 3; then
      menu=$(meeting_run_place "$work/ann" "Board menu" "Save picture as...")
      on ann meeting_run_click ${menu% *} ${menu#* }
      on ann meeting_run_choose_file "$work/ann" "Save picture" "$work/saved.png" &&
        meeting_run_wait_log "$work/ann" 'picture saved as .*saved.png' 10 && { saved=1; break; }
    fi
    on ann xdotool key Escape
  done
  [ $saved = 1 ] && [ "$(convert "$work/saved.png" -format '%w' info: 2>/dev/null || echo 0)" -gt 0 ] ||
    fail "\"Save picture as...\" wrote no picture"
}

leave_while_uploading() {
  # The file servers take the uploads' first blocks and never answer them.
  local faults
  for faults in "$work"/peers/fileserver*.faults; do echo "pushData silence" >"$faults"; done
  click_until ann "Document page" titleTab 'Document page: "newBtn" at' ||
    { fail "Ann's document page did not open"; return 1; }
  click_until ann "Document page" newBtn 'document file dialog opens' ||
    { fail "Ann's \"New\" button on the document page opened no dialog"; return 1; }
  on ann meeting_run_choose_file "$work/ann" "Open the presentation file" "$work/docs/plan.pdf" ||
    { fail "Ann's document dialog did not open"; return 1; }
  meeting_run_wait_log "$work/ann" 'document board "plan" made of 2 pages' 180 ||
    { fail "Ann's PDF did not become a board"; return 1; }
  sleep 2
  local warning=0
  for _ in 1 2 3 4 5 6; do
    on ann meeting_run_click 1576 20
    meeting_run_wait_log "$work/ann" 'leaving while presentation documents upload' 5 && { warning=1; break; }
  done
  [ $warning = 1 ] || { scenario_shots no-warning; fail "leaving during the upload showed no warning"; return 1; }
  scenario_shots warning
  answer ann || fail "the warning box could not be answered"
  # Each document still asks before it closes.
  answer ann || fail "the document's close question did not show"
  local cancelled=0
  for _ in $(seq 1 100); do
    grep -aq 'file server: upload of .* cancelled' "$work"/peers/fileserver*.log && { cancelled=1; break; }
    sleep 0.2
  done
  [ $cancelled = 1 ] || fail "the file server saw no upload cancelled"
  on ann meeting_run_wait_window "$work/ann" '^Leave the' 30 >/dev/null || fail "the exit dialog did not follow"
  scenario_shots exit-dialog
}

presentation
clipboard
leave_while_uploading

boards_finish ann bob
