#!/usr/bin/env bash
# The presenter's shares, each started from a meeting run's panel as a user would start
# them: the local test servers with the media relay, the meeting run "Ann" (host and
# presenter) through the launcher on a 1920x1080 display of her own and the scenario
# client "Bob" on a second X display. Ann shares her screen (Bob sees it whole), then a
# blue program window chosen in the program picker (Bob sees blue, a green window of
# another program over it cut out; closing the blue window ends the share), then an area
# (Bob sees the middle ninth of her screen), which she moves by its frame's tab. Bob asks
# for control, Ann grants it in the request dialog, and Bob's click inside the moved area
# must land on Ann's screen at the matching point, on a window of her run; Ann takes
# control back from the sharer's bar, then, under a window manager, starts marking from
# it, draws a stroke Bob receives, ends the marking from the sharer's bar, marks again and
# ends it by Escape, and the share goes on.
#
#   tests/meeting/screenshare/scenarios/run-launcher-sharer.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (the run's log, Bob's output and pictures, shots).
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" runsharer
mkdir -p "$work/pictures"
meet=4344
window_pid=
cover_pid=

cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
  [ -n "$cover_pid" ] && kill "$cover_pid" 2>/dev/null
}
scenario_need xdotool display identify import convert

scenario_displays 1920x1080 a
export DISPLAY=$display_a
scenario_displays 800x600 b
scenario_peers "$here/sharer-run.scenario"
scenario_runs ann:101
log=$(meeting_run_log "$work/ann")
ann_pid=$(cat "$work/ann/run.pid")
DISPLAY=$display_b scenario_client bob 102 zt_member_client --acssvr "$ACSSVR" --pictures "$work/pictures" \
  --scenario "$here/sharer-bob.scenario"

click_until() { # place name pattern
  meeting_run_click_place_until "$work/ann" "$1" "$2" "$3"
}
waited() { scenario_waited "$@"; }
shot() { scenario_shots "$1"; }
# The colour of Bob's picture FILE at x y: "r g b".
picture_rgb() { # file x y
  convert "$work/pictures/$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)] %[fx:int(255*p{'"$2,$3"'}.g)] %[fx:int(255*p{'"$2,$3"'}.b)]' info: 2>/dev/null
}
# Bob's picture of a share is WxH.
picture_size() { # file size what
  local got
  got=$(identify -format '%wx%h' "$work/pictures/$1" 2>/dev/null)
  [ "$got" = "$2" ] || fail "Bob's picture of $3 is ${got:-missing}, not $2"
}
steps() {
  waited bob-ready 120 || { fail "Bob did not log in"; return; }
  click_until "Share page" titleTab 'Share page: "startShareBtn"' ||
    { fail "the click on the \"Screen Sharing\" tab showed no page"; return; }
  shot panel

  # The whole screen.
  click_until "Share page" startShareBtn 'Start screen share\.\.\.' ||
    { fail "the click on \"Start sharing\" started no share"; return; }
  waited saw-screen 90 || { fail "Bob did not see Ann's screen"; return; }
  picture_size bob-screen.png 1920x1080 "her screen"
  click_until "Share page" stopShareBtn 'Stop screen share\.\.\.' ||
    { fail "the click on \"Stop sharing\" stopped no share"; return; }
  waited bob-screen-end 90 || { fail "Bob did not see the screen share end"; return; }

  # A program: a blue window chosen in the picker by its title.
  display -title zt-share-program -size 1200x800 -geometry +360+140 xc:'#0000ff' &
  window_pid=$!
  local shown= p
  for _ in 1 2 3 4 5; do
    timeout 60 xdotool search --sync --onlyvisible --name zt-share-program >/dev/null 2>&1 && { shown=1; break; }
    sleep 0.5
  done
  [ -n "$shown" ] || { fail "the program window did not show"; return; }
  local blue
  blue=$(xdotool search --onlyvisible --name zt-share-program | head -n 1)
  # The run's window goes above the program's for the clicks on its panel (no window
  # manager here raises anything).
  xdotool windowraise "$(meeting_run_window "$work/ann")"
  meeting_run_place_wait "$work/ann" "Share page" windowButton >/dev/null || { fail "no \"Program\" choice"; return; }
  p=$(meeting_run_place "$work/ann" "Share page" windowButton)
  meeting_run_click $p
  click_until "Share page" startShareBtn 'Program picker: "startAppShare" at' ||
    { fail "the click on \"Start sharing\" showed no program picker"; return; }
  shot picker
  # The list has the focus: typing the title selects its row.
  local picked=
  for _ in 1 2 3 4 5 6; do
    xdotool type --delay 50 zt-share-program
    click_until "Program picker" startAppShare 'screen share programme\(hWnd:0x[0-9a-f]*, zt-share-program\)' &&
      { picked=1; break; }
    grep -aq 'screen share programme' "$log" && break
  done
  [ -n "$picked" ] || { shot no-pick; fail "the picker did not share the blue window: $(grep -a 'screen share programme' "$log")"; return; }
  xdotool windowraise "$blue"
  waited saw-program 90 || { shot no-program; fail "Bob did not see the blue program"; return; }
  shot program
  # A green window of another program over the middle of the blue one: Bob sees the
  # desktop's filling there, the blue around it, never the green.
  display -title zt-share-cover -size 1000x600 -geometry +460+240 xc:'#00ff00' &
  cover_pid=$!
  shown=
  for _ in 1 2 3 4 5; do
    timeout 60 xdotool search --sync --onlyvisible --name zt-share-cover >/dev/null 2>&1 && { shown=1; break; }
    sleep 0.5
  done
  [ -n "$shown" ] || { fail "the covering window did not show"; return; }
  touch "$work/sync/cover-shown"
  waited saw-covered 90 || { shot no-cover; fail "Bob's picture of the program did not change under the covering window"; return; }
  shot covered
  local rgb
  rgb=$(picture_rgb bob-covered.png 960 540)
  read -r r g b <<<"$rgb"
  [ -n "$rgb" ] && ! { [ "$g" -gt 160 ] && [ "$r" -lt 96 ] && [ "$b" -lt 96 ]; } ||
    fail "Bob sees the covering window of another program (${rgb:-no picture} at 960,540)"
  rgb=$(picture_rgb bob-covered.png 400 180)
  read -r r g b <<<"$rgb"
  [ -n "$rgb" ] && [ "$b" -gt 160 ] && [ "$r" -lt 96 ] && [ "$g" -lt 96 ] ||
    fail "Bob lost the uncovered part of the program (${rgb:-no picture} at 400,180)"
  kill "$cover_pid"
  wait "$cover_pid" 2>/dev/null
  cover_pid=
  # Closing the program's last window ends its share.
  kill "$window_pid"
  wait "$window_pid" 2>/dev/null
  window_pid=
  waited bob-program-end 90 || { fail "closing the shared program did not end the share"; return; }

  # An area: the middle ninth of the screen, in its red frame.
  p=$(meeting_run_place "$work/ann" "Share page" areaButton)
  meeting_run_click $p
  click_until "Share page" startShareBtn 'screen share area\(l=640, t=360, w=640, h=360\)' ||
    { fail "the click on \"Start sharing\" started no area share"; return; }
  waited saw-area 90 || { fail "Bob did not see the area"; return; }
  shot area
  # The frame's tab moves the area: by (200, 100), dragged from the tab's middle, 7 pixels
  # below the frame's top (the frame is the area with 14 pixels above it, 4 below).
  local fx fy
  read -r fx fy <<<"$(meeting_run_place "$work/ann" "Share area" frame)"
  [ -n "$fy" ] || { fail "no place of the area's frame"; return; }
  local tab_y=$((fy - (360 + 18 - 1) / 2 + 7))
  meeting_run_pointer_to "$fx" "$tab_y" && xdotool mousedown 1 &&
    for step in 1 2 3 4; do meeting_run_pointer_to $((fx + step * 50)) $((tab_y + step * 25)); done
  xdotool mouseup 1
  scenario_logged "$log" "Share area: \"frame\" at \($((fx + 200)), $((fy + 100))\)" 30 ||
    { shot no-move; fail "dragging the tab did not move the area: $(grep -a 'Share area' "$log" | tail -n 1)"; return; }
  shot area-moved

  # Control: Bob asks, Ann grants in the request dialog.
  meeting_run_place_wait "$work/ann" "Control request" giveRight 120 >/dev/null ||
    { fail "no control request dialog"; return; }
  shot request
  click_until "Control request" giveRight 'Successfully granted screen control permission to "Bob"' ||
    { fail "the click on \"Grant permission\" granted nothing"; return; }
  waited bob-control 60 || { fail "Bob did not get control"; return; }
  # Away from the click's point (and from the top edge, where the sharer's bar comes back
  # and holds remote control while the sharer's pointer is on it): the click must move
  # the pointer there.
  local from resumed=
  from=$(($(wc -l <"$log") + 1))
  meeting_run_pointer_to 300 1000 || { fail "Ann's pointer did not move"; return; }
  # The sharer's own pointer move holds remote control for a moment (a pause at the new
  # place, then "finished"): Bob clicks once it is given back.
  for _ in $(seq 1 300); do
    grep -aq 'pause remoteCtrl finished' < <(tail -n +"$from" "$log" | grep -a 'pause remoteCtrl' |
      sed -n '/curPos:300-1000/,$p') && { resumed=1; break; }
    sleep 0.1
  done
  [ -n "$resumed" ] || { fail "remote control did not resume after Ann's pointer moved"; return; }
  touch "$work/sync/ann-click-ready"
  waited bob-clicked 60 || { fail "Bob did not click"; return; }
  # An area's picture is the whole screen's size with the area in its place: Bob's (1300,
  # 750) is Ann's, inside the moved area and outside where it was first.
  scenario_logged "$log" 'DoMouseEvent: MOUSE_DOWN\(L\)\(x:1300,y:750\)' 60 ||
    fail "Bob's click did not reach Ann's screen: $(grep -a 'DoMouseEvent' "$log" | tail -n 2)"
  local where under owner
  where=$(xdotool getmouselocation --shell)
  under=$(sed -n 's/^WINDOW=//p' <<<"$where")
  owner=$(xdotool getwindowpid "$under" 2>/dev/null)
  [ "$(sed -n 's/^X=//p' <<<"$where") $(sed -n 's/^Y=//p' <<<"$where")" = "1300 750" ] ||
    fail "Ann's pointer is not where Bob clicked: $(tr '\n' ' ' <<<"$where")"
  [ "$owner" = "$ann_pid" ] || fail "Bob's click landed on a window of another program (${owner:-none})"
  shot clicked

  # Ann takes control back from the bar's "Control" menu (the bar slides away: the pointer
  # first touches the screen's top edge above the button).
  meeting_run_click_place_until "$work/ann" "Sharer bar" ctrlBtn 'Control menu: "Withdraw permission" at' top ||
    { shot no-menu; fail "the click on \"Control\" showed no menu with \"Withdraw permission\""; return; }
  shot control-menu
  click_until "Control menu" "Withdraw permission" 'withdraw "Bob".s permission of remote control' ||
    { fail "the click on \"Withdraw permission\" took nothing back"; return; }
  waited bob-control-back 60 || { fail "Bob kept control"; return; }

  # Ann marks from the sharer's bar, under a plain window manager as users have one: the
  # full-screen mark layer must leave the mark bar and the sharer's bar above it.
  # Ann's window was maximised while no window manager ran, so none recorded it: one that
  # starts now takes a borderless window filling the screen for a full-screen one and keeps
  # it above every other window while it has the focus, the sharer's bar included. A user's
  # maximised window leaves the panel free; Ann restores hers and makes it smaller first.
  click_until "Title bar" titleRestoreBtn 'Title bar: "titleMaxBtn" at' ||
    { fail "the title bar's restore button left Ann's window maximised"; return; }
  local main_window w
  for w in $(xdotool search --onlyvisible --pid "$ann_pid" --name '^Zentor$'); do
    grep -q 'Width: 1920' < <(xwininfo -id "$w") && main_window=$w
  done
  [ -n "${main_window:-}" ] || { fail "Ann's main window is not the screen's width"; return; }
  xdotool windowsize "$main_window" 1600 900
  meeting_run_wait_log "$work/ann" 'Title bar: "titleMaxBtn" at \(15' 30 ||
    { fail "Ann's main window kept its width"; return; }
  meeting_run_openbox "$work/openbox.log" || { fail "openbox did not start"; return; }
  # The bar slides away: the pointer first touches the screen's top edge above the button.
  local from
  from=$(($(wc -l <"$log") + 1))
  meeting_run_click_place_until "$work/ann" "Sharer bar" startMarkBtn 'startMarked\.\.\.' top ||
    { shot no-mark; fail "the click on \"Mark\" started no marking"; return; }
  waited bob-saw-marking 90 || fail "Bob did not see the marking begin"
  logged_after "$from" 'Mark layer: "picture" at' 60 || { shot no-layer; fail "no mark layer"; return; }
  shot marking
  # A pencil stroke over the frozen picture reaches Bob.
  meeting_run_pointer_to 700 500 && xdotool mousedown 1 &&
    for step in 1 2 3 4; do meeting_run_pointer_to $((700 + step * 40)) $((500 + step * 20)); done
  xdotool mouseup 1
  logged_after "$from" 'sendMarkData\.\.\.' 30 || { shot no-stroke; fail "the stroke sent no mark"; return; }
  waited bob-saw-mark 60 || fail "Bob did not see Ann's mark"
  shot marked
  # The sharer's bar comes down over the layer and ends the marking; the share goes on.
  meeting_run_click_place_until "$work/ann" "Sharer bar" stopMarkBtn 'stopMarked\.\.\.' top ||
    { shot no-stop; fail "the sharer's bar did not end the marking"; return; }
  waited bob-saw-marking-end 60 || fail "Bob did not see the marking end"
  shot mark-stopped
  # Once more, ended by Escape.
  from=$(($(wc -l <"$log") + 1))
  meeting_run_click_place_until "$work/ann" "Sharer bar" startMarkBtn 'startMarked\.\.\.' top ||
    { shot no-mark-again; fail "the second click on \"Mark\" started no marking"; return; }
  waited bob-saw-marking-again 90 || fail "Bob did not see the second marking begin"
  logged_after "$from" 'Mark layer: "picture" at' 60 || { shot no-layer-again; fail "no second mark layer"; return; }
  # The window manager gives the new layer the keyboard a moment after it shows: a key
  # pressed before that goes elsewhere, and the user presses it again.
  local ended=
  for _ in 1 2 3 4 5 6; do
    xdotool key Escape
    logged_after "$from" 'stopMarked\.\.\.' 3 && { ended=1; break; }
  done
  [ -n "$ended" ] || { shot no-escape; fail "Escape did not end the marking"; return; }
  waited bob-saw-escape-end 60 || fail "Bob did not see the marking end after Escape"
  waited bob-still-sharing 30 || fail "the share did not go on after the marking"
  grep -aq 'Stop screen share' < <(tail -n +"$from" "$log") && fail "the share stopped with the marking"
  shot after-escape
}
# 0 once the log has a line matching PATTERN from line FROM on (within SECONDS).
logged_after() { # from pattern seconds
  for _ in $(seq 1 $((${3:-60} * 10))); do
    grep -aqE "$2" < <(tail -n +"$1" "$log") && return 0
    sleep 0.1
  done
  return 1
}
steps
scenario_client_wait bob || fail "Bob's scenario failed"
echo "== Bob"
cat "$work/bob.out"
echo "== Ann's share lines"
grep -aE 'Share page|Program picker|Control request|Sharer bar|screen share|DoMouseEvent|startMarked|sysmsg: .*(screen|remote control)' "$log" |
  sed 's/^[^]]*\] //'
exit $rc
