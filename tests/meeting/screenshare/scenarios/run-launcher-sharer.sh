#!/usr/bin/env bash
# The presenter's shares, each started from a meeting run's panel as a user would start
# them: the local test servers with the media relay, the meeting run "Ann" (host and
# presenter) through the launcher on a 1920x1080 display of her own and the scenario client "Bob"
# on a second X display. Ann shares her screen (Bob sees it whole), then a blue program
# window chosen in the program picker (Bob sees blue; closing the window ends the share),
# then an area (Bob sees the middle ninth of her screen). Bob asks for control, Ann grants
# it in the request dialog, and Bob's click must land on Ann's screen at the matching
# point, on a window of her run; Ann takes control back from the sharer's bar, then starts
# marking from it and Bob sees the marking begin.
#
#   tests/meeting/screenshare/scenarios/run-launcher-sharer.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (the run's log, Bob's output and pictures, shots).
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" runsharer
mkdir -p "$work/pictures" "$work/shots"
meet=4344
bob_pid=
window_pid=

cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
  [ -n "$bob_pid" ] && kill "$bob_pid" 2>/dev/null
  meeting_run_stop "$work/ann"
  meeting_run_xvfb_stop "$work/xb"
  meeting_run_xvfb_stop "$work/xa"
}
for tool in xdotool display identify import; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

display_a=$(meeting_run_xvfb "$work/xa" 1920x1080)
[ -n "$display_a" ] || { echo "no X server for Ann" >&2; exit 1; }
export DISPLAY=$display_a
display_b=$(meeting_run_xvfb "$work/xb" 800x600)
[ -n "$display_b" ] || { echo "no second X server" >&2; exit 1; }

peers_start "$repo" "$bin" "$work/peers" "$here/sharer-run.scenario" || exit 1

mkdir -p "$work/ann"
printf '[CFG]\nmeetingmicsugg=1\n' >"$work/ann/UserCfg.ini"
HOME=$work/home meeting_run_start "$bin" "$work/ann" 101 Ann "$ACSSVR" $meet
meeting_run_wait_login "$work/ann" 90 || { echo "Ann's run did not log in" >&2; exit 1; }
log=$(meeting_run_log "$work/ann")
ann_pid=$(cat "$work/ann/run.pid")

env -u PULSE_SERVER HUSHWELL_BACKEND=file DISPLAY="$display_b" "$bin/zt_member_client" \
  --router-port "$ROUTER_PORT" --acssvr "$ACSSVR" --meet $meet --member-id 102 --name Bob --home "$work/home-bob" \
  --sync "$work/sync" --pictures "$work/pictures" --scenario "$here/sharer-bob.scenario" \
  >"$work/bob.out" 2>"$work/bob.err" &
bob_pid=$!

click_until() { # place name pattern
  meeting_run_click_place_until "$work/ann" "$1" "$2" "$3"
}
waited() { # mark [seconds]
  for _ in $(seq 1 $((${2:-120} * 10))); do
    [ -e "$work/sync/$1" ] && return 0
    grep -q '^FAILED' "$work/bob.out" 2>/dev/null && return 1
    sleep 0.1
  done
  return 1
}
shot() { import -window root "$work/shots/$1.png"; }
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
    tail -n +"$from" "$log" | grep -a 'pause remoteCtrl' |
      sed -n '/curPos:300-1000/,$p' | grep -aq 'pause remoteCtrl finished' && { resumed=1; break; }
    sleep 0.1
  done
  [ -n "$resumed" ] || { fail "remote control did not resume after Ann's pointer moved"; return; }
  touch "$work/sync/ann-click-ready"
  waited bob-clicked 60 || { fail "Bob did not click"; return; }
  # An area's picture is the whole screen's size with the area in its place: Bob's (740,
  # 460) is Ann's, in the middle of the area.
  meeting_run_wait_log "$work/ann" 'DoMouseEvent: MOUSE_DOWN\(L\)\(x:740,y:460\)' 60 ||
    fail "Bob's click did not reach Ann's screen: $(grep -a 'DoMouseEvent' "$log" | tail -n 2)"
  local where under owner
  where=$(xdotool getmouselocation --shell)
  under=$(sed -n 's/^WINDOW=//p' <<<"$where")
  owner=$(xdotool getwindowpid "$under" 2>/dev/null)
  [ "$(sed -n 's/^X=//p' <<<"$where") $(sed -n 's/^Y=//p' <<<"$where")" = "740 460" ] ||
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

  # Ann marks from the sharer's bar.
  # The bar slides away: the pointer first touches the screen's top edge above the button.
  meeting_run_click_place_until "$work/ann" "Sharer bar" startMarkBtn 'startMarked\.\.\.' top ||
    { shot no-mark; fail "the click on \"Mark\" started no marking"; return; }
  waited bob-saw-marking 90 || fail "Bob did not see the marking begin"
  shot marking
}
steps
wait $bob_pid || fail "Bob's scenario failed"
bob_pid=
echo "== Bob"
cat "$work/bob.out"
echo "== Ann's share lines"
grep -aE 'Share page|Program picker|Control request|Sharer bar|screen share|DoMouseEvent|startMarked|sysmsg: .*(screen|remote control)' "$log" |
  sed 's/^[^]]*\] //'
meeting_run_crashed "$work" && rc=1
exit $rc
