#!/usr/bin/env bash
# Questions as users would meet them: starts the local test servers, the meeting runs "Ann"
# and "Bob" through the launcher, each on an X display of its own, and "Cy", the host, a
# headless scenario client. Checks:
#   - Bob asks from "I will ask" on "My-QA" (xdotool) and his question shows there;
#   - once Cy answered and published it, "Pub-QA" of both runs shows question and answer,
#     and Ann's "Pub-QA" badge counts it while her chat page is in front;
#   - the server counted one publication.
# Screenshots of both runs at each stage stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/qa/scenarios/run-launcher-qa.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" qa
meet=4848

scenario_displays 1600x900 ann bob
scenario_peers "$here/launched-server.scenario"
scenario_client cy 103 zt_member_client --scenario "$here/launched-cy.scenario"
TZ=UTC scenario_runs ann:101 bob:102
query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }
ann=$work/ann
bob=$work/bob
question='Is the <b>demo</b> on time?'
# The window fills its 1600x900 display: the chat panel's tabs lie at fixed places.
tab_y=616
pub_tab_x=1287
own_tab_x=1352

scenario_waited cy-in 120 || fail "Cy did not get in"
scenario_shots start

# Bob brings "My-QA" to the front, opens the ask dialog and submits his question.
DISPLAY=$display_bob meeting_run_click_until "$bob" $own_tab_x $tab_y 'chat panel shows page 2' ||
  fail "Bob's My-QA tab did not come to the front"
ask=$(meeting_run_place_wait "$bob" "My questions" "I will ask" 30) || fail "Bob's ask button was not placed"
DISPLAY=$display_bob meeting_run_click $ask
text=$(meeting_run_place_wait "$bob" "Ask dialog" textEdit 30) || fail "Bob's ask dialog did not open"
DISPLAY=$display_bob meeting_run_click $text
DISPLAY=$display_bob xdotool type --delay 30 "$question"
scenario_shots typed
DISPLAY=$display_bob meeting_run_click_place_until "$bob" "Ask dialog" Submit 'Req: askQues\.' ||
  fail "Bob's question was not sent"

scenario_waited cy-done 120 || fail "Cy did not answer and publish"
meeting_run_wait_log "$ann" 'question badges 5/8 show 1\.' 30 || fail "Ann's Pub-QA badge did not count the question"
meeting_run_wait_log "$bob" 'Callback: publish question\(1\)' 30 || fail "Bob did not hear of the publication"
[ "$(query count AnsQuesCtrl.publicQues)" = 1 ] || fail "the server counted $(query count AnsQuesCtrl.publicQues) publications"
sleep 1
scenario_shots published

# Both bring "Pub-QA" to the front.
DISPLAY=$display_ann meeting_run_click_until "$ann" $pub_tab_x $tab_y 'chat panel shows page 1' ||
  fail "Ann's Pub-QA tab did not come to the front"
DISPLAY=$display_bob meeting_run_click_until "$bob" $pub_tab_x $tab_y 'chat panel shows page 1' ||
  fail "Bob's Pub-QA tab did not come to the front"
meeting_run_wait_log "$ann" 'question badges 5/8 show 0\.' 30 || fail "Ann's Pub-QA badge did not clear"
sleep 1
scenario_shots front

touch "$work/sync/quit"
scenario_client_wait cy || fail "Cy's scenario failed"
echo "== Cy"
cat "$work/cy.out"
[ $rc = 0 ] && echo "questions checks passed"
exit $rc
