#!/usr/bin/env bash
# A call-out the meeting does not allow, as a host meets it under a window manager
# (openbox): the local test servers, the meeting run "Ann" (the host) through the
# launcher; she opens "Invite others" from her panel, moves the dialog away from the
# screen's middle, types a number and calls it. Checks:
#   - a message box opens (the one telling that call-out is not allowed);
#   - it lies over the invite dialog (its middle within 3 pixels of the dialog's middle);
#   - no call went to the server.
# Screenshots stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/invite/scenarios/run-launcher-callout-refused.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" callout
scenario_need openbox xdotool
meet=4323

wm_pid=
cleanup() { [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; }

scenario_displays 1600x900 ann
export DISPLAY=$display_ann
meeting_run_openbox "$work/openbox.log" || { echo "openbox did not start" >&2; exit 1; }
scenario_peers "$here/refused-server.scenario"
scenario_runs ann:101
ann=$work/ann
log=$(meeting_run_log "$ann")
shot() { import -window root "$work/shots/ann-$1.png" 2>/dev/null; }
# Ann's visible window titled $1: its id.
window_of() { xdotool search --all --onlyvisible --pid "$(cat "$ann/run.pid")" --name "^$1\$" 2>/dev/null | head -1; }
# "X Y W H" of a window.
geometry_of() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X $Y $WIDTH $HEIGHT"
}

meeting_run_click_place_until "$ann" "Member buttons" Invite 'res_getInviteMembers ok' answer true ||
  fail "\"Invite\" opened no dialog"
dialog=
for _ in $(seq 1 100); do dialog=$(window_of "Invite others") && [ -n "$dialog" ] && break; sleep 0.1; done
[ -n "$dialog" ] || { fail "no \"Invite others\" window"; exit 1; }
# Away from the screen's middle, where a box over the screen would also lie.
xdotool windowmove --sync "$dialog" 700 300 >/dev/null 2>&1 || xdotool windowmove "$dialog" 700 300
sleep 0.5
read -r DX DY DW DH <<<"$(geometry_of "$dialog")"
echo "invite dialog at $DX,$DY ${DW}x$DH"
shot open

# A window of Ann's that was not among those before: its id.
visible() { xdotool search --all --onlyvisible --pid "$(cat "$ann/run.pid")" '' 2>/dev/null | sort; }
new_window() { # before
  local w _
  for _ in $(seq 1 100); do
    w=$(comm -13 <(echo "$1") <(visible) | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
box=
for _ in 1 2 3 4 5 6; do
  xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
  read -r DX DY DW DH <<<"$(geometry_of "$dialog")"
  meeting_run_click $((DX + 305)) $((DY + 119)) || break
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 13800000042
  before=$(visible)
  from=$(wc -l <"$log")
  meeting_run_click $((DX + 411)) $((DY + 119)) || break
  meeting_run_wait_log_after "$ann" "$from" 'Message box: "Ok" at' 10 >/dev/null &&
    box=$(new_window "$before") && break
done
[ -n "$box" ] || { fail "the refused call-out showed no box"; exit 1; }
sleep 0.5
shot refused
read -r BX BY BW BH <<<"$(geometry_of "$box")"
echo "box at $BX,$BY ${BW}x$BH"
dx=$(((BX + BW / 2) - (DX + DW / 2)))
dy=$(((BY + BH / 2) - (DY + DH / 2)))
[ "${dx#-}" -le 3 ] && [ "${dy#-}" -le 3 ] ||
  fail "the box's middle lies ($dx, $dy) off the invite dialog's middle"
grep -q '^callInvite ' < <("$bin/zt_peer_query" "$SCRIPT_PROXY" requests) && fail "a call went to the server"

[ $rc = 0 ] && echo "refused call-out checks passed"
exit $rc
