#!/usr/bin/env bash
# Notices and a roll call as users meet them: starts the local test servers, the meeting
# runs "Ann" (the host) and "Bob" through the launcher, each on an X display of its own,
# and the headless client "Cy". Ann broadcasts a notice from "Manage", "Announcements",
# runs a roll call from "Manage", "Roll call" and exports its result. Checks:
#   - the notice reaches Bob's banner and Cy; "Stop" withdraws it on both;
#   - Bob's check-in dialog opens and his "Response" and Cy's answer make Ann's panel stop
#     with 2 of 2 responded; the server recorded two answers;
#   - the exported file has "\r\n" line ends and lists both as "Responded".
# Screenshots of both runs at each stage stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/notice/scenarios/run-launcher-notice.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "$build" notice
meet=4860

scenario_displays 1600x900 ann bob
scenario_peers "$here/launched-server.scenario"
scenario_client cy 103 zt_member_client --scenario "$here/launched-cy.scenario"
scenario_runs ann:101 bob:102
query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }
ann=$work/ann
bob=$work/bob
notice='Break at ten'
export DISPLAY=$display_ann

# Ann picks an entry of the panel's "Manage" menu until the log shows PATTERN (the menu
# logs its entries' places each time it opens).
manage() { # entry pattern
  local _
  for _ in 1 2 3; do
    meeting_run_place_wait "$ann" "Member buttons" Manage 30 >/dev/null || return 1
    meeting_run_click_place_until "$ann" "Member buttons" Manage "Manage menu: \"$1\" at" || continue
    meeting_run_click_place_until "$ann" "Manage menu" "$1" "$2" && return 0
    xdotool key Escape
  done
  return 1
}
# Clicks a placed button of Ann's until a window titled TITLE shows.
click_for_window() { # what name title
  local p _
  for _ in 1 2 3 4 5 6; do
    p=$(meeting_run_place_wait "$ann" "$1" "$2" 30) || return 1
    meeting_run_click $p
    meeting_run_wait_window "$ann" "$3" 10 >/dev/null && return 0
  done
  return 1
}

# Closes the message box whose "Ok" place Ann's log gave last, by its button, until its
# window is gone.
close_box() {
  local shown _ i
  shown=$(meeting_run_windows "$ann")
  for _ in 1 2 3; do
    meeting_run_click $(meeting_run_place "$ann" "Message box" Ok)
    for i in $(seq 1 100); do
      [ "$(meeting_run_windows "$ann")" -lt "$shown" ] && return 0
      sleep 0.1
    done
  done
  return 1
}

# Types the notice into Ann's editor and broadcasts it; a refusal of an empty text (the
# typing came before the editor had the keyboard, or a help pop-up took it meanwhile) is
# closed from its box's button and the text typed again.
broadcast() {
  local text w boxes _ i
  local log
  log=$(meeting_run_log "$ann")
  for _ in 1 2 3; do
    w=$(meeting_run_wait_window "$ann" '^Announcements$' 30) || return 1
    # No window manager: the keyboard goes to the editor only once it has the X focus.
    xdotool windowfocus --sync "$w" >/dev/null 2>&1
    text=$(meeting_run_place_wait "$ann" "Notice editor" text 30) || return 1
    meeting_run_click $text
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 30 "$notice"
    boxes=$(grep -ac 'Message box: "Ok" at' "$log")
    meeting_run_click $(meeting_run_place "$ann" "Notice editor" Broadcast)
    # Sent, or refused with a message box, whichever comes first.
    for i in $(seq 1 300); do
      grep -aq 'startNoticeMsg' "$log" && return 0
      [ "$(grep -ac 'Message box: "Ok" at' "$log")" -gt "$boxes" ] && break
      sleep 0.1
    done
    [ "$(grep -ac 'Message box: "Ok" at' "$log")" -gt "$boxes" ] && { close_box || return 1; }
  done
  return 1
}

scenario_waited cy-in 120 || fail "Cy did not get in"

# The notice: typed into the editor and broadcast.
manage Announcements 'Notice editor: "Broadcast" at' || fail "Ann's notice editor did not open"
broadcast || fail "Ann's notice was not sent"
meeting_run_wait_log "$bob" "notice received \(.*\)$notice" 60 || fail "Bob's banner did not get the notice"
scenario_waited cy-noticed 60 || fail "Cy did not get the notice"
# The banner scrolls in from the right: give it a moment before the picture.
sleep 2
scenario_shots notice

# The roll call: Cy answers at once, Bob from his check-in dialog.
manage "Roll call" 'roll-call panel with 2 attendees' || fail "Ann's roll-call panel did not open with Bob and Cy"
meeting_run_click_place_until "$ann" "Roll-call panel" Start 'startRollCall' || fail "Ann's roll call did not start"
meeting_run_wait_log "$bob" 'check-in dialog for the roll call' 60 || fail "Bob's check-in dialog did not open"
scenario_waited cy-answered 60 || fail "Cy did not answer"
scenario_shots checkin
DISPLAY=$display_bob meeting_run_wait_window "$bob" '^Roll call$' 30 >/dev/null || fail "Bob sees no check-in dialog"
DISPLAY=$display_bob meeting_run_click_place_until "$bob" "Check-in dialog" Response 'check-in answered' ||
  fail "Bob's answer was not sent"
meeting_run_wait_log "$ann" 'roll call stopped with 2 of 2 responded' 60 || fail "Ann's panel did not stop with 2 of 2"
answers=$(query count RollCallSession.confirmRollCall)
[ "$answers" = 2 ] || fail "the server counted $answers answers"
scenario_shots result

# The result, exported through the save dialog to a file of the work folder.
result=$work/roll-call.txt
if click_for_window "Roll-call panel" "Export Result" '^Save$'; then
  xdotool windowfocus --sync "$(meeting_run_wait_window "$ann" '^Save$' 5)" >/dev/null 2>&1
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 "$result"
  scenario_shots save
  xdotool key Return
else
  fail "no save dialog"
fi
meeting_run_wait_log "$ann" 'roll-call result exported' 30 || fail "the result was not exported"
if [ -f "$result" ]; then
  grep -q $'\r$' "$result" || fail "the result file has no \\r\\n line ends"
  [ "$(grep -c $'\r$' "$result")" = "$(wc -l <"$result")" ] || fail "a line of the result ends without \\r"
  for who in Bob Cy; do
    grep -q "^$who: Responded"$'\r$' "$result" || fail "the result does not list $who as responded"
  done
else
  fail "no result file"
fi
meeting_run_click $(meeting_run_place "$ann" "Roll-call panel" Close)

# "Stop" in the editor withdraws the notice.
manage Announcements 'Notice editor: "Stop" at' || fail "Ann's notice editor did not open again"
meeting_run_click_place_until "$ann" "Notice editor" Stop 'stopNoticeMsg' || fail "Ann's notice was not stopped"
meeting_run_wait_log "$bob" 'notice withdrawn\.' 60 || fail "Bob's banner was not withdrawn"
scenario_waited cy-done 60 || fail "Cy did not see the notice withdrawn"
scenario_shots stopped

touch "$work/sync/quit"
scenario_client_wait cy || fail "Cy's scenario failed"
echo "== Cy"
cat "$work/cy.out"
echo "== the result file"
cat "$result" 2>/dev/null | tr -d '\r'
[ $rc = 0 ] && echo "notice and roll-call checks passed"
exit $rc
