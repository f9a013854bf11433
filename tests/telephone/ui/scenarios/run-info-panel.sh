#!/usr/bin/env bash
# The console's meeting information panel as a user meets it: the launcher loads the
# console against the local servers (automatic call in 300 s, meeting properties
# scripted). The operating instructions open by themselves at the first login; the panel
# shows the host number, meeting id, dial-in number and passwords; the countdown ticks and
# "Cancel the automatic call" stops it at the server; "Mute all" and an option box reach
# the server; after the conference began the music window lists the server's pieces and
# plays one, and stays open while "Start record" counts and stopping it pops up the
# download link (whose help balloon would cover the music button until it closes).
#
#   tests/telephone/ui/scenarios/run-info-panel.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" infopanel
query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }
shot() { import -window root "$work/$1.png" 2>/dev/null; }
# Waits until the server saw at least one request that begins with $1.
server_saw() {
  for _ in $(seq 1 300); do
    [ "$(query count "$1")" -ge 1 ] 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# Clicks the panel's control $1 until the log shows $2.
panel_click() { meeting_run_click_place_until "$prog" "Meeting control" "$1" "$2"; }
# 0 while the music window is on the screen.
music_shown() { xdotool search --all --onlyvisible --pid "$(cat "$prog/run.pid")" --name "Music setting" >/dev/null 2>&1; }

scenario_peers "$here/info-panel.scenario"
meet=4391
MEETING_RUN_LIBRARY=Telcon scenario_runs console:301
prog=$work/console
meeting_run_wait_log "$prog" "sysmsg: Login in successfully!" 90 || { fail "the console did not log in"; exit 1; }
meeting_run_wait_log "$prog" "ConfInfo: began 0, automatic call in 300 s" 30 || fail "the panel got no countdown"

echo "== the operating instructions open by themselves; Esc closes them"
help=$(meeting_run_wait_window "$prog" "Operating instructions" 30) || fail "no instructions at the first login"
shot instructions
if [ -n "${help:-}" ]; then
  for _ in 1 2 3 4 5 6; do
    xdotool windowactivate --sync "$help" >/dev/null 2>&1 || xdotool windowraise "$help"
    meeting_run_key_in "$help" Escape
    for _ in $(seq 1 50); do
      xdotool search --all --onlyvisible --name "Operating instructions" >/dev/null 2>&1 || break
      sleep 0.1
    done
    xdotool search --all --onlyvisible --name "Operating instructions" >/dev/null 2>&1 || break
  done
fi
# The choice is stored once the window has gone.
scenario_logged "$prog/UserCfg.ini" "^meetPstnFirst=0" 10 || fail "closing without the tick did not keep the instructions on"

echo "== a telephone host enters: the panel shows its number"
query room 0 entered 501 "Phone 1" 2 0 "008613900000001" 0 0 3 >/dev/null || fail "the server could not seat Phone 1"
meeting_run_wait_log "$prog" "sysmsg: \"Phone 1\" joined in the meeting\." 30 || fail "Phone 1 did not join"
query room 0 actorChanged 0 501 4 >/dev/null || fail "the server could not make Phone 1 the host"
meeting_run_wait_log "$prog" "ConfInfo: automatic call in 29[05] s" 30 || fail "the countdown does not tick"
meeting_run_window "$prog" 800 >/dev/null
shot panel

echo "== \"Cancel the automatic call\""
panel_click label_close_countdown "ConfInfo: cancel the automatic call" || fail "the cancel link did nothing"
server_saw cancelCountdown || fail "the server saw no cancelCountdown"
meeting_run_wait_log "$prog" "ConfInfo: countdown cancelled: 1" 30 || fail "the cancel was not confirmed"
shot cancelled

echo "== \"Mute all\" and the entrance tone box"
panel_click pushButton_mute "sysmsg: Administrator have muted all the attendees" || fail "Mute all did nothing"
server_saw AudioCtrl.closeAll || fail "the server saw no closeAll"
panel_click checkBox_entranceTone "ConfInfo: option word" || fail "the tone box sent nothing"
server_saw changeOption || fail "the server saw no changeOption"

query room 0 conferenceBegan >/dev/null || fail "the server could not begin the conference"
echo "== the music window lists the server's pieces and plays one"
panel_click pushButton_bkmusic "Music: \"Sea\" at" || fail "the music window did not open"
shot music
# A double-click on "Sea" plays it. On a busy machine the two clicks may come too far
# apart to count as one double-click: then it is repeated, while the window stays open.
# Once, under a full test run, the window was gone again right after opening; its log
# line says how it closed, and the panel's button opens it once more.
reopened=0
for _ in 1 2 3 4 5 6; do
  if ! music_shown; then
    [ $reopened -lt 2 ] || break
    reopened=$((reopened + 1))
    echo "note: the music window closed ($(grep -a 'bgMusicUi: closed' "$(meeting_run_log "$prog")" | tail -n 1)); opened again"
    panel_click pushButton_bkmusic "Music: \"Sea\" at" || break
  fi
  p=$(meeting_run_place "$prog" Music Sea)
  [ -n "$p" ] || break
  read -r sx sy <<<"$p"
  meeting_run_pointer_to "$sx" "$sy" && xdotool click --repeat 2 --delay 60 1
  meeting_run_wait_log "$prog" "bgMusicUi: the server plays \"Sea\"" 10 && break
done
music_shown || fail "the music window closed by itself ($(grep -a 'bgMusicUi: closed' "$(meeting_run_log "$prog")" | tail -n 1))"
server_saw AudioCtrl.startBGMusic || fail "the server saw no startBGMusic"
meeting_run_wait_log "$prog" "bgMusicUi: the server plays \"Sea\"" 30 || fail "the window does not show Sea playing"
meeting_run_wait_log "$prog" "sysmsg: Console set to play the background music\." 30 || fail "no play notice naming the console"
shot playing

echo "== record, count, stop and the download link"
panel_click pushButton_REC "sysmsg: The meeting record started!" || fail "Start record did nothing"
server_saw AudioCtrl.startRecord || fail "the server saw no startRecord"
meeting_run_wait_log "$prog" "ConfInfo: recording for 5 s" 30 || fail "the record button does not count"
shot recording
panel_click pushButton_REC "stopRecord\.\.\." || fail "Stop did nothing"
meeting_run_wait_log "$prog" "sysmsg: The meeting record stoped!" 30 || fail "the recording did not stop"
shot download
grep -aq "accessKey" "$(meeting_run_log "$prog")" && fail "the download link went into the log"

music_shown || fail "the music window closed while it played"

[ $rc = 0 ] && echo "PASSED: the meeting information panel" ||
  echo "FAILED: the meeting information panel (work folder: $work)"
exit $rc
