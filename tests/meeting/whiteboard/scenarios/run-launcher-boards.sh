#!/usr/bin/env bash
# Whiteboards as users meet them: the local test servers and two meeting runs through the
# launcher, "Ann" (host and presenter) and "Bob", each on an X display of its own. Ann opens
# the whiteboard page, creates a whiteboard with its "New" button and draws a stroke on it
# (XTest). Bob's whiteboard page must list the board, and his page must show her stroke.
# Then Bob draws a filled rectangle, which must reach Ann's page. Neither log may say that the
# board module is unavailable. Screenshots of both runs stay in the work folder
# (ZT_KEEP_DIR=1).
#
#   tests/meeting/whiteboard/scenarios/run-launcher-boards.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/board-runs.sh"
scenario_begin "$repo" "${1:-}" wbruns
meet=4949
scenario_need xdotool import convert

scenario_displays 1600x900 ann bob
scenario_peers "$here/launched-boards-server.scenario"
scenario_runs ann:101 bob:102
ann_log=$(meeting_run_log "$work/ann")
bob_log=$(meeting_run_log "$work/bob")

# The zoom factor RUN's board shows last.
zoom() { grep -a 'board [0-9-]* zoom [0-9] shows ' "$(meeting_run_log "$work/$1")" | tail -n 1 | sed -E 's/.* shows //'; }
# True when some pixel of the 21x21 square centred on (x, y) of DISPLAY is drawn on (not
# near white, as the empty page is).
dark_near() { # display x y
  DISPLAY=$1 import -window root png:- 2>/dev/null |
    convert - -crop "21x21+$(($2 - 10))+$(($3 - 10))" -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' 'NR > 1 { if ($3 + $4 + $5 < 600) found = 1 } END { exit !found }'
}
dark_wait() { # display x y seconds
  for _ in $(seq 1 $((${4:-30} * 5))); do
    dark_near "$1" "$2" "$3" && return 0
    sleep 0.2
  done
  return 1
}
steps() {
  local p ax ay bx by before rx ry
  DISPLAY=$display_ann meeting_run_click_place_until "$work/ann" "Whiteboard page" titleTab \
    'Whiteboard page: "newBtn" at' || { fail "Ann's whiteboard page did not open"; return; }
  DISPLAY=$display_ann meeting_run_click_place_until "$work/ann" "Whiteboard page" newBtn \
    'create whiteboard "Ann-Whitboard1"' || { fail "Ann's \"New\" button created no whiteboard"; return; }
  open_board ann "$display_ann" Ann-Whitboard1 || { scenario_shots no-board; fail "Ann's board did not open"; return; }
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ page 0 holds 0 elements|"Ann" create the whiteboard' 60 ||
    fail "Bob was not told of Ann's board"
  scenario_shots created

  # Ann's stroke across the middle of her page; its centre must turn dark on Bob's page.
  p=$(meeting_run_place "$work/ann" Board page)
  read -r ax ay <<<"$p"
  before=$(count ann 'addElement')
  drag "$display_ann" $((ax - 150)) "$ay" $((ax + 150)) "$ay"
  more ann 'addElement' "$before" 30 || { scenario_shots no-stroke; fail "Ann's stroke sent nothing"; return; }
  meeting_run_wait_log "$work/bob" 'page 0 shows element [0-9]+-[0-9]+ of ' 60 ||
    fail "Bob's board did not take Ann's stroke"

  open_board bob "$display_bob" Ann-Whitboard1 || { scenario_shots bob-no-board; fail "Bob's board did not open"; return; }
  p=$(meeting_run_place "$work/bob" Board page)
  read -r bx by <<<"$p"
  dark_wait "$display_bob" "$bx" "$by" 30 || fail "Bob's page does not show Ann's stroke"
  scenario_shots stroke

  # Bob, an attendee, may draw (every member may mark by default): his rectangle reaches Ann.
  DISPLAY=$display_bob meeting_run_click_place_until "$work/bob" Board tb_rect2 'board tool 10' ||
    { fail "Bob could not pick the rectangle"; return; }
  drag "$display_bob" $((bx - 200)) $((by - 150)) $((bx - 100)) $((by - 80))
  meeting_run_wait_log "$work/ann" 'page 0 shows element [0-9]+-[0-9]+ of ' 60 ||
    fail "Ann's board did not take Bob's rectangle"
  # The rectangle's centre lies (-150, -115) from the centre of Bob's page at his zoom.
  local za zb
  za=$(zoom ann)
  zb=$(zoom bob)
  read -r rx ry <<<"$(awk -v a="$za" -v b="$zb" 'BEGIN { printf "%d %d", -150 * a / b, -115 * a / b }')"
  dark_wait "$display_ann" $((ax + rx)) $((ay + ry)) 30 || fail "Ann's page does not show Bob's rectangle"
  scenario_shots rectangle
}
steps

boards_finish ann bob
