#!/usr/bin/env bash
# A share watched from a meeting run's window, as a user would watch it: the local test
# servers with the media relay, the meeting run "Ann" (host, not presenter) through the
# launcher on this display and the scenario client "Bob" sharing an 800x600 display of
# his own, covered by a green window that records clicks. Ann's "Screen Sharing" page must
# show his screen; she asks for control ("Control request"), he gives it, and an XTest
# click on her picture must land on his window at the same pixel, and a key she holds
# must be held on his display until her view loses the focus. Then he marks: Ann's
# mark layer must show his red line; she draws a line with the line tool, which must
# reach Bob byte for byte.
#
#   tests/meeting/screenshare/scenarios/run-launcher-view.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (the run's log, Bob's output, the screenshots).
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/share-runs.sh"
scenario_begin "$repo" "${1:-}" runview
meet=4343

scenario_need xdotool xmessage import convert

scenario_displays 800x600 b
scenario_peers "$here/view-run.scenario"
scenario_runs ann:101
log=$(meeting_run_log "$work/ann")
DISPLAY=$display_b scenario_client bob 102 zt_member_client --acssvr "$ACSSVR" --scenario "$here/view-bob.scenario"

place() { meeting_run_place "$work/ann" "$@"; }
place_wait() { meeting_run_place_wait "$work/ann" "$@"; }
# In full screen the buttons lie on the floating bar, which slides away: the pointer
# first touches the screen's top edge above the button, which brings the bar back.
click_until() { meeting_run_click_place_until "$work/ann" "$1" "$2" "$3" top; }

steps() {
  scenario_waited bob-sharing 120 || { fail "Bob did not share"; return; }
  local p
  place_wait "Share page" titleTab >/dev/null || { fail "no \"Screen Sharing\" tab"; return; }
  meeting_run_click_place_until "$work/ann" "Share page" titleTab 'Share view: "picture" at' ||
    { fail "the click on the \"Screen Sharing\" tab showed no picture"; return; }
  shot tab
  p=$(place_wait "Share view" picture) || { fail "the page showed no picture"; return; }
  read -r px py <<<"$p"
  # Off the centre, where Bob's pointer lies.
  colour_wait $((px - 100)) $((py - 100)) "#00a000" 60 || { shot no-picture; fail "Bob's green screen did not show"; return; }
  shot picture
  click_until "Share view" reqCtlBtn 'sysmsg: Remote control request has been submitted' ||
    { fail "the click on \"Control request\" asked for nothing"; return; }
  scenario_waited bob-gave 120 || { fail "Bob saw no control request"; return; }
  place_wait "Share view" stopCtlBtn >/dev/null || { fail "Ann did not get control"; return; }
  shot control
  # The picture is at its own size: the centre the log gives is Bob's (399, 299). The
  # notice of the granted control lies over the centre for a while: click beside it.
  p=$(place "Share view" picture)
  read -r px py <<<"$p"
  # A click that came before the picture took control is given again.
  local clicked=
  for _ in 1 2 3 4 5 6; do
    meeting_run_click $((px - 200)) $((py + 150))
    scenario_waited bob-clicked 10 && { clicked=1; break; }
  done
  [ -n "$clicked" ] || { fail "the click did not reach Bob's window"; return; }
  grep -q '^click 199,449 1$' "$work/bob.out" || fail "the click landed elsewhere: $(grep '^click' "$work/bob.out")"

  # A key held on Ann's picture is held on Bob's display; once her view loses the focus
  # (another window takes it) it is let go there, while Ann still holds it.
  xdotool keydown a
  if scenario_waited bob-key-down 60; then
    xmessage -geometry +0+0 -name zt-elsewhere "elsewhere" &
    local other=$! box
    box=$(timeout 20 xdotool search --sync --onlyvisible --classname '^zt-elsewhere$' 2>/dev/null | head -n 1)
    if [ -n "$box" ] && xdotool windowfocus --sync "$box"; then
      scenario_waited bob-key-up 60 ||
        fail "the key Ann held stayed held on Bob's display after her view lost the focus"
      grep -aq "screen viewer: the view lost the focus, letting go 1 keys" "$log" || fail "Ann's view let go of nothing"
    else
      fail "no other window took the focus"
    fi
    kill "$other" 2>/dev/null
  else
    fail "the key Ann held did not reach Bob's display"
  fi
  xdotool keyup a
  touch "$work/sync/ann-clicked-done"

  scenario_waited bob-marked 120 || { fail "Bob did not mark"; return; }
  p=$(place_wait "Mark layer" picture) || { fail "no mark layer"; return; }
  read -r mx my <<<"$p"
  # Bob's line from (100, 60) to (300, 60): the layer's centre is Bob's (399, 299).
  colour_wait $((mx - 199)) $((my - 239)) "#ff0000" 60 || { shot no-mark; fail "Bob's red line did not show"; }
  shot marks
  place_wait "Mark bar" lineBtn >/dev/null || { fail "no mark tool bar"; return; }
  # The line is drawn only once the log says the tool is chosen.
  meeting_run_click_place_until "$work/ann" "Mark bar" lineBtn 'mark tool "lineBtn" chosen' ||
    { shot no-tool; fail "the click on the line tool chose nothing"; return; }
  # Below the centre, where the notice of the lost control lies for a while.
  local ly=$((my + 150))
  xdotool mousemove $((mx - 50)) "$ly" mousedown 1
  for x in $(seq $((mx - 40)) 10 $((mx + 50))); do xdotool mousemove "$x" "$ly"; done
  xdotool mouseup 1
  scenario_waited bob-got-mark 60 || { fail "Ann's line did not reach Bob"; return; }
  shot ann-mark
  # A line (3) of two points, (349, 449) and (449, 449), in red (255).
  grep -q '^mark [0-9]* 255 030002015d01c101c101c1$' "$work/bob.out" ||
    fail "Ann's line reached Bob as $(grep '^mark' "$work/bob.out")"
  touch "$work/sync/ann-done"
  scenario_waited bob-end 90 || fail "the share did not end"
}
steps
wait $bob_pid || fail "Bob's scenario failed"
echo "== Bob"
cat "$work/bob.out"
echo "== Ann's share lines"
grep -aE 'Share view|Mark bar|sysmsg: .*(screen|remote control)' "$log" | sed 's/^[^]]*\] //'
grep -aq 'sysmsg: "Bob" granted the remote control permissions to the "Ann".' "$log" || fail "no system message of the grant"
exit $rc
