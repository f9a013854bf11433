#!/usr/bin/env bash
# Chat as users would meet it: starts the local test servers, the meeting runs "Ann" (the
# host) and "Bob" through the launcher, each on an X display of its own, and "Cy", a
# headless scenario client. Ann types into her send box (xdotool). Checks:
#   - her message to "All" shows on Bob's chat page and reaches Cy;
#   - her message to Bob only reaches Bob, not Cy, and the server counted two sends;
#   - Bob, started again after Ann wrote once more, shows what he missed;
#   - Ann leaving with saving writes "Chat/Chat Log.html" with the conversation;
#   - the chat history and pictures in Tmp are closed to other users.
# Screenshots of both runs at each stage stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/chat/scenarios/run-launcher-chat.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" chat
meet=4747

scenario_displays 1600x900 ann bob
scenario_peers "$here/launched-server.scenario"
scenario_client cy 103 zt_member_client --scenario "$here/launched-cy.scenario"
scenario_runs ann:101 bob:102
ann_log=$(meeting_run_log "$work/ann")
bob_log=$(meeting_run_log "$work/bob")

query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }
# Ann's window fills her 1600x900 display: the send box, the member box ("All", then the
# others by name) and the window's close button lie at fixed places.
# Typing that came before the send box was ready is typed again over what it left there,
# until Ann's log shows one send more.
ann_type() { # text
  local sent _
  sent=$(grep -ac 'sendIMMsg to' "$ann_log")
  for _ in 1 2 3 4 5 6; do
    DISPLAY=$display_ann meeting_run_click 1407 841 || return 1
    DISPLAY=$display_ann xdotool key ctrl+a
    DISPLAY=$display_ann xdotool type --delay 30 "$1" && DISPLAY=$display_ann xdotool key Return
    for _ in $(seq 1 100); do
      [ "$(grep -ac 'sendIMMsg to' "$ann_log")" -gt "$sent" ] && return 0
      sleep 0.1
    done
  done
  return 1
}
# The keys go to the member box's list once it is open; it closes with the choice. A
# letter picks the first entry that starts with it whatever entry the list shows first, so
# a click that landed on the open list in an earlier try changes nothing.
ann_pick() { # key presses in the member box
  local before _
  before=$(DISPLAY=$display_ann meeting_run_windows "$work/ann")
  for _ in 1 2 3 4 5 6; do
    DISPLAY=$display_ann meeting_run_click 1278 886 || return 1
    DISPLAY=$display_ann meeting_run_windows "$work/ann" $((before + 1)) || continue
    DISPLAY=$display_ann xdotool key "$@" Return
    DISPLAY=$display_ann meeting_run_windows "$work/ann" "$before" && return 0
  done
  return 1
}

scenario_waited cy-in 120 || fail "Cy did not get in"
scenario_shots start

# To everybody: Bob's page and Cy.
ann_type "hello all from Ann" || fail "Ann's first message was not sent"
scenario_logged "$bob_log" 'Callback: receive msg from Ann' 30 || fail "Bob did not receive Ann's message"
scenario_logged "$work/cy.out" '^chat: Ann to All: hello all from Ann$' 30 || fail "Cy did not receive Ann's message"
scenario_shots all

# To Bob only (the entry of Ann's member box that starts with "B").
ann_pick b || fail "Ann could not pick Bob in her member box"
ann_type "only for Bob" || fail "Ann's message to Bob was not sent"
for _ in $(seq 1 150); do [ "$(grep -ac 'Callback: receive msg from Ann' "$bob_log")" -ge 2 ] && break; sleep 0.2; done
[ "$(grep -ac 'Callback: receive msg from Ann' "$bob_log")" -ge 2 ] || fail "Bob did not receive the private message"
for _ in $(seq 1 50); do [ "$(query count IMSession.sendIMMsg)" = 2 ] && break; sleep 0.2; done
[ "$(query count IMSession.sendIMMsg)" = 2 ] || fail "the server counted $(query count IMSession.sendIMMsg) sends, not 2"
grep -qE '^IMSession.sendIMMsg [0-9]+ [0-9]+ "only&nbsp;for&nbsp;Bob"$' < <(query requests) &&
  ! grep -q '32767 "only' < <(query requests) || fail "the server did not record a send to Bob alone"
scenario_shots private

# Bob leaves his run; Ann writes to everybody again; Bob started again catches up.
meeting_run_stop "$work/bob"
# Bob's leaving rebuilds Ann's member box; a pick that came before the rebuild can leave the
# box on another entry. Until the server saw the message go to everybody, Ann picks and
# sends again.
to_all=
for _ in 1 2 3; do
  ann_pick a || continue
  ann_type "while you were away" || continue
  for _ in $(seq 1 50); do
    grep -qE '32767 "while&nbsp;you&nbsp;were&nbsp;away"$' < <(query requests) && { to_all=1; break; }
    sleep 0.2
  done
  [ -n "$to_all" ] && break
done
[ -n "$to_all" ] || fail "Ann's third message did not go to everybody"
scenario_logged "$work/cy.out" '^chat: Ann to All: while you were away$' 30 || fail "Cy did not receive the third message"
HOME=$work/home-bob DISPLAY=$display_bob meeting_run_start "$bin" "$work/bob" 102 Bob "$ACSSVR" $meet
meeting_run_wait_login "$work/bob" 90 || fail "Bob's second run did not log in"
scenario_logged "$bob_log" 'Req: getLastMsg index [1-9]' 30 || fail "Bob's second run did not catch up after his last message"
scenario_logged "$work/bob/Tmp/imTemp.txt" 'while' 30 || fail "Bob's second run did not take the missed message"
scenario_shots again

# Ann leaves with saving: the window's close button, "Save documents" (the dialog grows by
# the save folder's row), ok. Each click is repeated until it shows its effect.
exit_dialog=
for _ in 1 2 3 4 5 6; do
  DISPLAY=$display_ann meeting_run_click 1576 20
  exit_dialog=$(DISPLAY=$display_ann meeting_run_wait_window "$work/ann" '^Leave the' 10) && break
done
[ -n "$exit_dialog" ] || fail "Ann's exit dialog did not open"
scenario_shots exit-dialog
dialog_height() { DISPLAY=$display_ann xdotool getwindowgeometry --shell "$exit_dialog" | sed -n 's/^HEIGHT=//p'; }
height=$(dialog_height)
for _ in 1 2 3 4 5 6; do
  DISPLAY=$display_ann meeting_run_click 647 441
  for _ in $(seq 1 50); do [ "$(dialog_height)" -gt "$height" ] && break 2; sleep 0.1; done
done
[ "$(dialog_height)" -gt "$height" ] || fail "\"Save documents\" did not take Ann's click"
for _ in 1 2 3 4 5 6; do
  DISPLAY=$display_ann meeting_run_click 717 499
  meeting_run_wait_log "$work/ann" 'ExitDlg, user confirm to' 10 && break
done
chat_log=
for _ in $(seq 1 100); do
  chat_log=$(find "$work/home-ann" -path '*/Chat/Chat Log.html' 2>/dev/null | head -1)
  [ -n "$chat_log" ] && break
  sleep 0.2
done
if [ -n "$chat_log" ]; then
  for text in 'hello&nbsp;all&nbsp;from&nbsp;Ann' 'only&nbsp;for&nbsp;Bob' 'while&nbsp;you&nbsp;were&nbsp;away'; do
    scenario_logged "$chat_log" "$text" 10 || fail "the chat log lacks $text"
  done
  cp "$chat_log" "$work/shots/Chat Log.html"
else
  fail "Ann's leaving wrote no Chat/Chat Log.html"
fi

scenario_waited cy-done 60 || fail "Cy did not finish"
touch "$work/sync/quit"
scenario_client_wait cy || fail "Cy's scenario failed"
echo "== Cy"
cat "$work/cy.out"
echo "== Bob's chat lines"
grep -a '\[IM\]' "$bob_log" | sed 's/^[^]]*\] //'
# What was said stays the members': the chat history and pictures in Tmp are closed to
# other users.
for run in ann bob; do
  meeting_run_private_files "$work/$run" || fail "$run's chat files are open to other users"
done
[ $rc = 0 ] && echo "chat checks passed"
exit $rc
