#!/usr/bin/env bash
# The invite dialog as a host uses it: starts the local test servers (with the portal
# stub's address book), the meeting run "Ann" (the host, "-PHONBK" the stub) through the
# launcher on an X display of its own, and the headless client "Bob". Ann clicks
# "Invite", calls a typed number, picks two contacts from "Address book", hangs up the
# typed one, sends an SMS and invites the online bridge. Checks:
#   - each number goes through "Ringing ..." (state 2) to "Call connected" (state 3) and
#     the server recorded a callInvite for each of the three;
#   - Bob sees the three telephone members enter and the hung-up one leave;
#   - the SMS is reported sent; the invited bridge enters on both.
# Screenshots of Ann's screen at each stage stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/invite/scenarios/run-launcher-invite.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" invite
meet=4322

scenario_displays 1600x900 ann
scenario_peers "$here/invite-server.scenario"
[ -n "${PORTAL_URL:-}" ] || { echo "the portal stub did not start" >&2; exit 1; }
scenario_client bob 102 zt_member_client --scenario "$here/invite-bob.scenario"
scenario_runs ann:101
export DISPLAY=$display_ann
ann=$work/ann
log=$(meeting_run_log "$ann")

shot() { import -window root "$work/shots/ann-$1.png" 2>/dev/null; }
# The top-left corner of Ann's window titled $1, raised: sets WX and WY.
window_at() {
  local w X Y
  for _ in $(seq 1 100); do
    w=$(xdotool search --all --onlyvisible --pid "$(cat "$ann/run.pid")" --name "^$1\$" 2>/dev/null | head -1)
    if [ -n "$w" ]; then
      xdotool windowactivate --sync "$w" >/dev/null 2>&1 || xdotool windowraise "$w"
      eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(X|Y)=')"
      WX=$X WY=$Y
      return 0
    fi
    sleep 0.1
  done
  return 1
}
# Clicks at (x, y) of the window $1 until the log shows $4 (as meeting_run_click_until).
click_until() { # title x y pattern [seconds]
  local _
  for _ in 1 2 3 4 5 6; do
    window_at "$1" || return 1
    meeting_run_click $((WX + $2)) $((WY + $3)) || return 1
    meeting_run_wait_log "$ann" "$4" "${5:-10}" && return 0
  done
  return 1
}
# Types text into the field at (x, y) of the dialog, after emptying it.
type_at() { # x y text
  window_at "Invite others" || return 1
  meeting_run_click $((WX + $1)) $((WY + $2)) || return 1
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 "$3"
}
# Places of the dialog's controls (the dialog and its pages have fixed sizes).
NUMBER_X=305 NAME_X=111 FIELD_Y=119 ACTION_X=411 BOOK_X=493
SMS_TAB_X=190 BRIDGE_TAB_X=492 TAB_Y=74 HANGUP_X=432 ROW0_Y=175 ROW_H=30 BRIDGE_LINK_X=491

scenario_waited bob-in 90 || fail "Bob did not come in"
# The panel's "Invite" where the log last placed it (the main window is maximised on the
# 1600x900 screen once it is up; on a busy machine that comes after the first places).
meeting_run_click_place_until "$ann" "Member buttons" Invite 'res_getInviteMembers ok' answer true ||
  fail "\"Invite\" opened no dialog"
shot open

# A typed number: the page calls it at once.
for _ in 1 2 3; do
  type_at $NAME_X $FIELD_Y Carl && type_at $NUMBER_X $FIELD_Y 13800000042 &&
    click_until "Invite others" $ACTION_X $FIELD_Y 'callInvite, .*phone:008613800000042' && break
done
meeting_run_wait_log "$ann" '008613800000042 state change 2' 30 || fail "the typed number did not ring"
meeting_run_wait_log "$ann" '008613800000042 state change 3' 30 || fail "the typed number did not connect"

# Two contacts from the address book (the public tab's "All" lists Dora, Alice, Bert).
click_until "Invite others" $BOOK_X $FIELD_Y 'getAddressSlot ok' || fail "no address book"
window_at "Address book" && {
  meeting_run_click $((WX + 251)) $((WY + 98))
  meeting_run_click $((WX + 120)) $((WY + 162))
  meeting_run_click $((WX + 110)) $((WY + 180))
  shot picker
}
click_until "Address book" 382 496 'callInvite, .*phone:008613700000007' || fail "the picked contacts were not called"
for number in 008613800000001 008613700000007; do
  meeting_run_wait_log "$ann" "$number state change 2" 30 || fail "$number did not ring"
  meeting_run_wait_log "$ann" "$number state change 3" 30 || fail "$number did not connect"
done
scenario_waited bob-saw-phones 60 || fail "Bob did not see the telephones enter"
shot calls

# "Hang up" on the typed number's row (the oldest row, at the bottom).
click_until "Invite others" $HANGUP_X $((ROW0_Y + 2 * ROW_H)) '008613800000042 state change 4' ||
  fail "the hang-up did not end the call"
scenario_waited bob-saw-hangup 60 || fail "Bob did not see the telephone leave"
shot hangup

# An SMS to a mobile number, on the SMS tab (chosen again should a click come early).
for _ in 1 2 3; do
  window_at "Invite others" && meeting_run_click $((WX + SMS_TAB_X)) $((WY + TAB_Y)) &&
    type_at $NUMBER_X $FIELD_Y 13900000003 &&
    click_until "Invite others" $ACTION_X $FIELD_Y 'smsInvite, members:.*008613900000003' && break
done
meeting_run_wait_log "$ann" 'res_inviteStateChanged sns' 30 || fail "the SMS was not reported sent"
shot sms

# The bridge page: the online bridge, invited, enters.
window_at "Invite others" && meeting_run_click $((WX + BRIDGE_TAB_X)) $((WY + TAB_Y))
click_until "Invite others" $BRIDGE_LINK_X $ROW0_Y 'InviteBridge\(bridgeID:900\)' || fail "the bridge was not invited"
meeting_run_wait_log "$ann" 'Bridge\(termID:[0-9]+, name:Room9, bridgeID:900\) entered' 30 || fail "the bridge did not enter"
scenario_waited bob-saw-bridge 60 || fail "Bob did not see the bridge enter"
shot bridge

# The link page: "Copy" puts the meeting's text on the clipboard; its tip leaves the button
# in sight.
meeting_run_click_place_until "$ann" "Invite tabs" "Invite computer users" 'Link page: "Copy" at' ||
  fail "the link page did not show"
meeting_run_click_place_until "$ann" "Link page" Copy 'invite: the meeting text copied' ||
  fail "\"Copy\" did not copy"
shot link

requests=$("$bin/zt_peer_query" "$SCRIPT_PROXY" requests)
[ "$(echo "$requests" | grep -c '^callInvite ')" -ge 3 ] || fail "the server recorded fewer than three calls"
grep -q '^cancelCall ' <<<"$requests" || fail "the server recorded no hang-up"
grep -q '^smsInvite ' <<<"$requests" || fail "the server recorded no SMS"
grep -q '^MeetBridge.Invite .* 900' <<<"$requests" || fail "the server recorded no bridge invitation"

touch "$work/sync/quit"
scenario_client_wait bob || fail "Bob's scenario failed"
echo "== Bob"
cat "$work/bob.out"
echo "== Ann: invitation lines"
grep -aE 'state change|callInvite|smsInvite|cancelCall|InviteBridge|res_inviteStateChanged' "$log" | sed 's/^[^]]*\] //'
exit $rc
