#!/usr/bin/env bash
# The console's invitations as a host works them: the launcher starts the console
# against the local servers with the portal stub's address book ("-PHONBK"), a headless
# scenario client is in the meeting. Checks:
#   - two address-book contacts (searched, checked, "Add to meeting") and one typed
#     number reach the invite list (the server saw the invitations);
#   - with the typed number chosen as host, "Begin to call" makes the server call it
#     ("beginConference"); the host joins the participant list, the conference begins
#     and the server calls the others, who join too;
#   - the scenario client hangs one of them up ("hangup <phone>"): it leaves the
#     participant list, comes back onto the invite list, and "Call all" has the server
#     call it again ("callInvite") until it joins once more.
# Each step is checked on what the test control server recorded (its requests and its
# member table) and on the console's log (its lists' titles and system messages).
# Screenshots of each stage go to the work folder's shots/ (kept with ZT_KEEP_DIR=1).
#
#   tests/telephone/ui/scenarios/run-console-invite.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" console-invite
prog=$work/console
meet=4392

# The scenario client leaves on its own mark; scenario_exit ends what is left.
cleanup() {
  touch "$work/sync/done"
  meeting_run_stop "$prog"
}
query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }
shot() { import -window root "$work/shots/$1.png" 2>/dev/null; }
log_count() { grep -acE "$1" "$(meeting_run_log "$prog")" 2>/dev/null; }
# Waits until the log holds more lines matching the pattern than before.
wait_more() { # pattern before seconds
  for _ in $(seq 1 $((${3:-60} * 10))); do
    [ "$(log_count "$1")" -gt "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
server_count() { query count "$1" 2>/dev/null || echo 0; }
wait_server() { # prefix at-least seconds
  for _ in $(seq 1 $((${3:-60} * 10))); do
    [ "$(server_count "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits until the server's member table has count lines matching the pattern (each line:
# terminal id, nickname, "actor=", "audio=", "bind=", "type=").
wait_server_members() { # pattern count seconds
  for _ in $(seq 1 $((${3:-60} * 10))); do
    [ "$(query members 2>/dev/null | grep -cE "$1")" -eq "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
click_place() { # what name
  local p
  p=$(meeting_run_place_wait "$prog" "$1" "$2" 60) || return 1
  meeting_run_click $p
}
# Waits until the log holds more invitations matching the pattern than before (0), or a
# "Tip" box came (closed here; 2), or the seconds passed (1).
wait_invited() { # pattern before seconds
  local box
  for _ in $(seq 1 $(($3 * 10))); do
    [ "$(log_count "$1")" -gt "$2" ] && return 0
    box=$(xdotool search --all --onlyvisible --pid "$(cat "$prog/run.pid")" --name '^Tip$' 2>/dev/null | head -n1)
    if [ -n "$box" ]; then
      echo "$(date +%T) a \"Tip\" box came; closed"
      xdotool windowactivate --sync "$box" >/dev/null 2>&1
      meeting_run_key_in "$box" Return
      return 2
    fi
    sleep 0.1
  done
  return 1
}

scenario_peers "$here/console-invite-server.scenario"
[ -n "$PORTAL_URL" ] || { fail "the peers run no portal stub"; exit 1; }
scenario_client ops 310 zt_member_client --scenario "$here/console-invite-ops.scenario"

# The operating instructions, which open by themselves at a first login, stay shut: the
# host ticked "no longer show up automatically next time" before.
mkdir -p "$prog"
printf '[CFG]\nmeetPstnFirst=1\n' >"$prog/UserCfg.ini"
MEETING_RUN_LIBRARY=Telcon meeting_run_start "$bin" "$prog" 301 Console "$ACSSVR" $meet
meeting_run_wait_log "$prog" "sysmsg: Login in successfully!" 90 || { fail "the console did not log in"; exit 1; }
scenario_waited ops-in 60 || { fail "the scenario client did not get in"; exit 1; }
meeting_run_wait_log "$prog" "getAddressSlot ok" 60 || { fail "the address book did not arrive"; exit 1; }
meeting_run_place_wait "$prog" "Address book" "lineEdit_find" 60 >/dev/null || fail "no search box place"
shot book

echo "$(date +%T) == two contacts from the address book"
for name in "Dora Registered" "Alice Public"; do
  for _ in 1 2 3 4 5; do
    click_place "Address book" "lineEdit_find" || break
    xdotool key ctrl+a BackSpace
    # Typing opens the completion list; Escape closes it (a Return would pick a
    # suggestion, which selects a row without checking it); Return then searches the typed
    # text. The keys reach the field in the order typed, the list's opening in between.
    xdotool type --delay 40 "${name%% *}"
    xdotool key Escape Return
    echo "$(date +%T) searched ${name%% *}"
    meeting_run_wait_log "$prog" "findFinishedSlot: ${name%% *}\$" 10 || continue
    shot "search-${name%% *}"
    before=$(log_count "addPSTNInvite, .*$name")
    click_place "Address book" "pushButton_sel_add"
    # "Has not chosen any contact." when the search did not reach the tree yet.
    echo "$(date +%T) added"
    wait_invited "addPSTNInvite, .*$name" "$before" 20 && break
  done
  [ "$(log_count "addPSTNInvite, .*$name")" -ge 1 ] || fail "$name was not invited from the address book"
done

echo "$(date +%T) == one typed number"
# Typing opens the field's list of matching book entries ("No search results..." here),
# and a click outside that list only closes it: Escape closes it first, so that the click
# on "Add +" reaches the button. A click that came before the page was ready leaves the
# number in the field or brings "Phone number cannot be blank."; it is repeated.
for _ in 1 2 3 4 5; do
  click_place "Invite list" "lineEdit_phone" || break
  xdotool key ctrl+a BackSpace
  xdotool type --delay 40 "13900000009"
  shot typed
  xdotool key Escape
  click_place "Invite list" "pushButton_input_add"
  wait_invited "addPSTNInvite, .*\(008613900000009\)" 0 20 && break
done
[ "$(log_count "addPSTNInvite, .*\(008613900000009\)")" -ge 1 ] || fail "the typed number was not invited"
wait_server addPSTNInvite 3 30 || fail "the server did not see three invitations"
meeting_run_wait_log "$prog" "Participating list\(3\)" 10 || fail "the invite list does not hold three"
shot invited

echo "$(date +%T) == the typed number as host, \"Begin to call\""
empty_before=$(log_count "Participating list\(0\)")
for _ in 1 2 3 4 5 6; do
  # The list opens on the press; the keys that follow search it.
  click_place "Invite list" "comboBox_host" || break
  xdotool type --delay 60 "1390"
  xdotool key Return
  meeting_run_wait_log "$prog" "currentIndexChangedSlot:13900000009" 5 && break
done
meeting_run_wait_log "$prog" "currentIndexChangedSlot:13900000009" 1 || fail "the host was not chosen"
for _ in 1 2 3 4 5; do
  click_place "Invite list" "pushButton_start" || break
  meeting_run_wait_log "$prog" "sysmsg: Beginning of the call\(host number:13900000009\)" 10 && break
done
wait_server beginConference 1 30 || fail "the server was not asked to begin"
meeting_run_wait_log "$prog" "sysmsg: \"13900000009\" joined in the meeting\." 60 || fail "the host did not join"
wait_server_members "^[0-9]+ 13900000009 actor=4 .* type=2$" 1 30 || fail "the server has no telephone host"
shot host-joined
for name in "Dora Registered" "Alice Public"; do
  meeting_run_wait_log "$prog" "sysmsg: \"$name\" joined in the meeting\." 60 || fail "$name was not called in"
done
meeting_run_wait_log "$prog" "Member list\(3\)" 30 || fail "the participant list does not hold three"
wait_server_members " type=2$" 3 30 || fail "the server does not seat three telephones"
wait_more "Participating list\(0\)" "$empty_before" 10 || fail "the invite list was not emptied"
meeting_run_place_wait "$prog" "Invite list" "pushButton_CAll" 30 >/dev/null || fail "no \"Call all\" after the begin"
shot begun

echo "$(date +%T) == the scenario client hangs Alice up; \"Call all\" calls her again"
joined_before=$(log_count "sysmsg: \"Alice Public\" joined in the meeting\.")
two_before=$(log_count "Member list\(2\)")
one_before=$(log_count "Participating list\(1\)")
touch "$work/sync/hangup"
scenario_waited hung-up 30 || fail "the scenario client did not hang up: $(grep FAILED "$work/ops.out")"
wait_more "Member list\(2\)" "$two_before" 30 || fail "Alice did not leave the participant list"
wait_server_members "^[0-9]+ Alice Public " 0 30 || fail "the server still seats Alice"
wait_more "Participating list\(1\)" "$one_before" 30 || fail "Alice did not come back onto the invite list"
shot hung-up
calls_before=$(server_count callInvite)
for _ in 1 2 3 4 5; do
  click_place "Invite list" "pushButton_CAll" || break
  wait_server callInvite $((calls_before + 1)) 10 && break
done
wait_server callInvite $((calls_before + 1)) 5 || fail "\"Call all\" did not call again"
meeting_run_wait_log "$prog" "callInvite, FailedSendSms:[01], members:\(name:Alice Public, contactid:[0-9]+, phone:008613800000001\);$" 10 ||
  fail "the call went to somebody else"
wait_more "sysmsg: \"Alice Public\" joined in the meeting\." "$joined_before" 60 || fail "Alice did not join again"
wait_server_members " type=2$" 3 30 || fail "the server does not seat Alice again"
shot called-again

[ $rc = 0 ] && echo "PASSED: the console's invitations" || echo "FAILED: the console's invitations (work folder: $work)"
exit $rc
