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
# Screenshots of each stage stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/telephone/ui/scenarios/run-console-invite.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" console-invite
prog=$work/console
ops_pid=
meet=4392

cleanup() {
  touch "$work/sync/done"
  [ -n "$ops_pid" ] && kill "$ops_pid" 2>/dev/null
  meeting_run_stop "$prog"
}
query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }
shot() { import -window root "$work/$1.png" 2>/dev/null; }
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
click_place() { # what name
  local p
  p=$(meeting_run_place_wait "$prog" "$1" "$2" 60) || return 1
  meeting_run_click $p
}

peers_start "$repo" "$bin" "$work/peers" "$here/console-invite-server.scenario" || exit 1
[ -n "$PORTAL_URL" ] || { fail "the peers run no portal stub"; exit 1; }

"$bin/zt_member_client" --router-port "$ROUTER_PORT" --meet $meet --member-id 310 --name Ops \
  --home "$work/home-ops" --sync "$work/sync" --scenario "$here/console-invite-ops.scenario" \
  >"$work/ops.out" 2>"$work/ops.err" &
ops_pid=$!

MEETING_RUN_LIBRARY=Telcon meeting_run_start "$bin" "$prog" 301 Console "$ACSSVR" $meet
meeting_run_wait_log "$prog" "sysmsg: Login in successfully!" 90 || { fail "the console did not log in"; exit 1; }
for _ in $(seq 1 600); do [ -e "$work/sync/ops-in" ] && break; sleep 0.1; done
[ -e "$work/sync/ops-in" ] || { fail "the scenario client did not get in"; exit 1; }
meeting_run_wait_log "$prog" "getAddressSlot ok" 60 || { fail "the address book did not arrive"; exit 1; }
meeting_run_place_wait "$prog" "Address book" "lineEdit_find" 60 >/dev/null || fail "no search box place"
shot book

echo "== two contacts from the address book"
for name in "Dora Registered" "Alice Public"; do
  for _ in 1 2 3 4 5; do
    click_place "Address book" "lineEdit_find" || break
    xdotool key ctrl+a BackSpace
    xdotool type --delay 40 "${name%% *}"
    # Escape closes the completion list (a Return would pick a suggestion, which selects
    # a row without checking it); Return then searches the typed text.
    sleep 0.3
    xdotool key Escape
    sleep 0.3
    xdotool key Return
    echo "$(date +%T) searched ${name%% *}"
    meeting_run_wait_log "$prog" "findFinishedSlot: ${name%% *}\$" 5 || continue
    shot "search-${name%% *}"
    before=$(log_count "addPSTNInvite, .*$name")
    click_place "Address book" "pushButton_sel_add"
    # "Has not chosen any contact." when the search did not reach the tree yet.
    echo "$(date +%T) added"
    meeting_run_wait_window "$prog" "Tip" 2 >/dev/null && { xdotool key Return; continue; }
    wait_more "addPSTNInvite, .*$name" "$before" 10 && break
  done
  [ "$(log_count "addPSTNInvite, .*$name")" -ge 1 ] || fail "$name was not invited from the address book"
done

echo "== one typed number"
for _ in 1 2 3 4 5; do
  click_place "Invite list" "lineEdit_phone" || break
  xdotool key ctrl+a BackSpace
  xdotool type --delay 40 "13900000009"
  click_place "Invite list" "pushButton_input_add"
  wait_more "addPSTNInvite, .*\(008613900000009\)" 0 10 && break
done
[ "$(log_count "addPSTNInvite, .*\(008613900000009\)")" -ge 1 ] || fail "the typed number was not invited"
wait_server addPSTNInvite 3 30 || fail "the server did not see three invitations"
shot invited

echo "== the typed number as host, \"Begin to call\""
for _ in 1 2 3 4 5 6; do
  click_place "Invite list" "comboBox_host" || break
  sleep 0.5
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
shot host-joined
for name in "Dora Registered" "Alice Public"; do
  meeting_run_wait_log "$prog" "sysmsg: \"$name\" joined in the meeting\." 60 || fail "$name was not called in"
done
meeting_run_wait_log "$prog" "Member list\(3\)" 30 || fail "the participant list does not hold three"
meeting_run_place_wait "$prog" "Invite list" "pushButton_CAll" 30 >/dev/null || fail "no \"Call all\" after the begin"
shot begun

echo "== the scenario client hangs Alice up; \"Call all\" calls her again"
joined_before=$(log_count "sysmsg: \"Alice Public\" joined in the meeting\.")
two_before=$(log_count "Member list\(2\)")
touch "$work/sync/hangup"
for _ in $(seq 1 300); do [ -e "$work/sync/hung-up" ] && break; sleep 0.1; done
[ -e "$work/sync/hung-up" ] || fail "the scenario client did not hang up: $(grep FAILED "$work/ops.out")"
wait_more "Member list\(2\)" "$two_before" 30 || fail "Alice did not leave the participant list"
shot hung-up
calls_before=$(server_count callInvite)
for _ in 1 2 3 4 5; do
  click_place "Invite list" "pushButton_CAll" || break
  wait_server callInvite $((calls_before + 1)) 10 && break
done
wait_server callInvite $((calls_before + 1)) 5 || fail "\"Call all\" did not call again"
meeting_run_wait_log "$prog" "callInvite, FailedSendSms:[01], members:Alice Public\(008613800000001\);" 10 ||
  fail "the call went to somebody else"
wait_more "sysmsg: \"Alice Public\" joined in the meeting\." "$joined_before" 60 || fail "Alice did not join again"
shot called-again

meeting_run_crashed "$work" && rc=1
[ $rc = 0 ] && echo "PASSED: the console's invitations" || echo "FAILED: the console's invitations (work folder: $work)"
exit $rc
