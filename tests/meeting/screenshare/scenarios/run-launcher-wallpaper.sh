#!/usr/bin/env bash
# The sharer's desktop background, on a display whose desktop is the root window (no
# desktop environment): the meeting run "Ann", started through the launcher, shares her
# screen from the page's "Start sharing"; her desktop (painted #b04080 by xsetroot) turns
# plain (#3a6ea5) while she shares and comes back when she stops. She shares again and
# the run is killed (kill -9): the desktop stays plain, its saved state in the program
# folder, until the run's next start puts it back.
#
#   tests/meeting/screenshare/scenarios/run-launcher-wallpaper.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (the runs' logs, the screenshots).
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" runwallpaper
meet=4345
scenario_need xdotool xsetroot import

scenario_displays 1920x1080 a
export DISPLAY=$display_a
unset XDG_CURRENT_DESKTOP
desktop='#B04080'
plain='#3A6EA5'
xsetroot -solid "$desktop"
scenario_peers "$here/share-run.scenario"
scenario_runs ann:101
log=$(meeting_run_log "$work/ann")
state=$work/ann/DesktopBeforeShare

# The run's window away from the corner the checks look at.
away() {
  local win
  win=$(meeting_run_window "$work/ann")
  xdotool windowsize "$win" 1400 900 windowmove "$win" 0 0 2>/dev/null
}
# The colour of the screen's bottom right corner, which the run's window leaves free.
corner() { import -window root -crop 1x1+1910+1070 -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1; }
corner_is() { # colour seconds
  local got i
  for i in $(seq 1 $((${2:-30} * 10))); do
    # The run's windows may show (maximised) after the last move: away again now and then.
    [ $((i % 10)) = 1 ] && away
    got=$(corner)
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  echo "the desktop is ${got:-unknown}" >&2
  return 1
}
click_until() { # name pattern what
  meeting_run_click_place_until "$work/ann" "Share page" "$1" "$2" || { fail "$3"; return 1; }
}
corner_is "$desktop" 10 || fail "the desktop is not painted before the share"

steps() {
  click_until titleTab 'Share page: "startShareBtn"' "the click on the \"Screen Sharing\" tab showed no page" || return
  click_until startShareBtn 'Start screen share\.\.\.' "the click on \"Start sharing\" started no share" || return
  corner_is "$plain" 30 || { fail "the desktop did not turn plain while Ann shares"; return; }
  [ -e "$state" ] || fail "no saved desktop state while Ann shares"
  scenario_shots sharing
  click_until stopShareBtn 'Stop screen share\.\.\.' "the click on \"Stop sharing\" stopped no share" || return
  corner_is "$desktop" 30 || { fail "the desktop did not come back after the share"; return; }
  [ -e "$state" ] && fail "the saved desktop state is left after the share"
  scenario_shots after

  # Sharing again, the run is killed: the next start gives the desktop back.
  click_until startShareBtn 'Start screen share\.\.\.' "the second click on \"Start sharing\" started no share" || return
  corner_is "$plain" 30 || { fail "the desktop did not turn plain for the second share"; return; }
  kill -KILL "$(cat "$work/ann/run.pid")"
  sleep 1
  corner_is "$plain" 5 || fail "the killed run's desktop did not stay plain until the next start"
  [ -e "$state" ] || { fail "the killed run left no saved desktop state"; return; }
  scenario_shots killed
  scenario_run_start ann 101
  meeting_run_wait_login "$work/ann" 90 || fail "the next start did not log in"
  away
  corner_is "$desktop" 30 || { fail "the next start did not give the desktop back"; return; }
  [ -e "$state" ] && fail "the saved desktop state is left after the next start"
  scenario_shots restarted
}
steps
echo "== Ann's desktop lines"
grep -aE 'Start screen share|Stop screen share|DesktopBmp' "$log" | sed 's/^[^]]*\] //'
exit $rc
