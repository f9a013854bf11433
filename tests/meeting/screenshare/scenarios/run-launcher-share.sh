#!/usr/bin/env bash
# A screen share started from a meeting run's window, as a user would start it: starts the
# local test servers with the media relay, the meeting run "Ann" (host and presenter)
# through the launcher and the headless scenario client "Bob" on a second X display.
# xdotool clicks Ann's "Screen Sharing" tab and "Start sharing" where her log says they
# lie. Bob must then see Ann's screen, a blue window opened over it, her screen again
# once the window has closed, and the share's end after the click on "Stop sharing";
# Ann's log must show the system messages of the start and the end.
# With ZT_SHARE_SCREEN=WxH (2560x1440, say) Ann's run gets an X display of that size of its
# own; a screen larger than a share sends must reach Bob scaled to fit 1920x1440.
#
#   tests/meeting/screenshare/scenarios/run-launcher-share.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (the run's log, Bob's output and pictures).
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" runshare
mkdir -p "$work/pictures"
meet=4342
window_pid=

cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
}
scenario_need xdotool display identify

display_a=$DISPLAY
if [ -n "${ZT_SHARE_SCREEN:-}" ]; then
  scenario_displays "$ZT_SHARE_SCREEN" a
  export DISPLAY=$display_a
fi
scenario_displays 1280x720 b

scenario_peers "$here/share-run.scenario"
# The microphone suggestion after the login would open the settings dialog over the page:
# this user has seen it already.
scenario_runs ann:101
log=$(meeting_run_log "$work/ann")
DISPLAY=$display_b scenario_client bob 102 zt_member_client --acssvr "$ACSSVR" --pictures "$work/pictures" \
  --scenario "$here/share-run-bob.scenario"

# Clicks the page's NAME until the log holds one more line matching PATTERN than before.
click_until() { # name pattern what
  meeting_run_click_place_until "$work/ann" "Share page" "$1" "$2" || { fail "$3"; return 1; }
}
# Starts the share; a screen larger than a share sends first offers the display's modes,
# which Xvfb cannot switch: Ok goes on at the screen's own size.
start_share() {
  if [ -z "${ZT_SHARE_SCREEN:-}" ]; then
    click_until startShareBtn 'Start screen share\.\.\.' "the click on \"Start sharing\" started no share"
    return
  fi
  click_until startShareBtn 'Resolution dialog: "okButton" at' "the click on \"Start sharing\" offered no resolution" &&
    meeting_run_click_place_until "$work/ann" "Resolution dialog" okButton 'Start screen share\.\.\.' ||
    { fail "Ok in the resolution dialog started no share"; return 1; }
}
if scenario_waited bob-ready 120 &&
  click_until titleTab 'Share page: "startShareBtn"' "the click on the \"Screen Sharing\" tab showed no page" &&
  start_share; then
  if scenario_waited saw-screen 90; then
    DISPLAY=$display_a display -title zt-share-window -size 1920x1080 -geometry +0+0 xc:'#0000ff' &
    window_pid=$!
    # xdotool's walk of the windows fails (BadWindow) when one goes while it looks: again.
    shown=
    for _ in 1 2 3 4 5; do
      timeout 60 xdotool search --sync --onlyvisible --name zt-share-window >/dev/null 2>&1 && { shown=1; break; }
      sleep 0.5
    done
    [ -n "$shown" ] || fail "the window did not show on Ann's display"
    touch "$work/sync/window-shown"
    if scenario_waited saw-window 90; then
      kill $window_pid
      wait $window_pid 2>/dev/null
      window_pid=
      touch "$work/sync/window-closed"
      scenario_waited bob-done 90 || fail "Bob's picture did not come back to Ann's screen"
      click_until stopShareBtn 'Stop screen share\.\.\.' "the click on \"Stop sharing\" stopped no share"
      scenario_waited bob-end 90 || fail "Bob did not see the share end"
    else
      fail "Bob's picture did not turn to the window"
    fi
  else
    fail "Bob did not see Ann's screen"
  fi
fi
scenario_client_wait bob || fail "Bob's scenario failed"
echo "== Bob"
cat "$work/bob.out"
echo "== Ann's share lines"
grep -aE 'Share page|Start screen share|Stop screen share|sysmsg: .*screen sharing' "$log" | sed 's/^[^]]*\] //'
grep -aq 'sysmsg: "Ann" started the screen sharing' "$log" || fail "no system message of the start"
if [ -n "${ZT_SHARE_SCREEN:-}" ]; then
  # A share sends at most 1920x1440, the screen's aspect kept.
  read -r sw sh < <(tr x ' ' <<<"$ZT_SHARE_SCREEN")
  want=$sw
  wanth=$sh
  if [ "$sw" -gt 1920 ] || [ "$sh" -gt 1440 ]; then
    if [ $((sw * 1440)) -ge $((sh * 1920)) ]; then want=1920 wanth=$((sh * 1920 / sw)); else want=$((sw * 1440 / sh)) wanth=1440; fi
  fi
  got=$(identify -format '%wx%h' "$work/pictures/bob-screen.png" 2>/dev/null)
  [ "$got" = "${want}x$wanth" ] || fail "Bob's picture of Ann's ${ZT_SHARE_SCREEN} screen is ${got:-missing}, not ${want}x$wanth"
fi
grep -aq 'sysmsg: "Ann" ended the screen sharing' "$log" || fail "no system message of the end"
exit $rc
