#!/usr/bin/env bash
# The answerers' panel as a host would use it: starts the local test servers, the meeting
# runs "Ann" (the host) and "Bob" through the launcher, each on an X display of its own,
# and "Cy", a headless scenario client who asks. Checks:
#   - Ann's "Answers" tab lists Cy's question;
#   - "Answer", an answer and "Submit and publish" reach the server as the reply first and
#     the publication after it, and Bob's "Pub-QA" shows question and answer;
#   - "Export All" writes a UTF-8 HTML file with question and answer, markup escaped.
# Screenshots of both runs at each stage stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/qa/scenarios/run-launcher-answers.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "$build" answers
mkdir -p "$work/export"
meet=4849

scenario_displays 1600x900 ann bob
scenario_peers "$here/answers-server.scenario"
scenario_client cy 103 zt_member_client --scenario "$here/answers-cy.scenario"
TZ=UTC scenario_runs ann:101 bob:102
query() { "$bin/zt_peer_query" "$SCRIPT_PROXY" "$@"; }
ann=$work/ann
bob=$work/bob
answer='Yes & it starts at 10.'
# The window fills its 1600x900 display: the chat panel's tabs lie at fixed places.
tab_y=616
pub_tab_x=1287

scenario_waited cy-asked 120 || fail "Cy's question did not arrive"
meeting_run_wait_log "$ann" 'Callback: new question\(1\)' 30 || fail "Ann did not hear of the question"

# Ann opens the "Answers" tab: the panel lists the question with its "Answer" link.
DISPLAY=$display_ann meeting_run_click_place_until "$ann" "Title bar" BTN_ANSWERS \
  'Questions panel: "Answer 1" at' || fail "Ann's Answers tab did not list the question"
scenario_shots panel

# "Answer" takes the question; the dialog opens once the server granted the lock.
DISPLAY=$display_ann meeting_run_click_place_until "$ann" "Questions panel" "Answer 1" \
  'Callback: lockQues\(1\) state change to 1' || fail "Ann could not take the question"
edit=$(meeting_run_place_wait "$ann" "Operation dialog" text_ansCon 30) || fail "the operation dialog did not open"
meeting_run_place_wait "$ann" "Operation dialog" "Submit and publish" 30 >/dev/null ||
  fail "the dialog offers no \"Submit and publish\""
DISPLAY=$display_ann meeting_run_click $edit
DISPLAY=$display_ann xdotool type --delay 30 "$answer"
scenario_shots typed
DISPLAY=$display_ann meeting_run_click_place_until "$ann" "Operation dialog" "Submit and publish" \
  'Req: reply question\(1\)\.' || fail "Ann's answer was not sent"

scenario_waited cy-published 120 || fail "Cy did not see the published answer"
meeting_run_wait_log "$bob" 'Callback: publish question\(1\)' 30 || fail "Bob did not hear of the publication"
# The publication went only after the stored answer.
requests=$(query requests)
reply_at=$(grep -n '^AnsQuesCtrl.replyQues' <<<"$requests" | head -n1 | cut -d: -f1)
publish_at=$(grep -n '^AnsQuesCtrl.publicQues' <<<"$requests" | head -n1 | cut -d: -f1)
[ -n "$reply_at" ] && [ -n "$publish_at" ] && [ "$reply_at" -lt "$publish_at" ] ||
  fail "the server did not get the reply before the publication: $(grep '^AnsQuesCtrl' <<<"$requests" | tr '\n' ' ')"
[ "$(query count AnsQuesCtrl.publicQues)" = 1 ] || fail "the server counted $(query count AnsQuesCtrl.publicQues) publications"

# Bob brings "Pub-QA" to the front.
DISPLAY=$display_bob meeting_run_click_until "$bob" $pub_tab_x $tab_y 'chat panel shows page 1' ||
  fail "Bob's Pub-QA tab did not come to the front"
meeting_run_wait_log "$bob" 'question badges 5/8 show 0\.' 30 || fail "Bob's Pub-QA badge did not clear"
sleep 1
scenario_shots published

# "Export All": the save dialog proposes the file; Ann names one of her own.
out=$work/export/questions.html
exp=$(meeting_run_place_wait "$ann" "Questions panel" "Export All" 30) || fail "the Export All button was not placed"
for _ in 1 2 3; do
  DISPLAY=$display_ann meeting_run_click $exp
  DISPLAY=$display_ann meeting_run_wait_window "$ann" "Export questions" 10 >/dev/null && break
done
DISPLAY=$display_ann meeting_run_wait_window "$ann" "Export questions" 5 >/dev/null ||
  fail "the export dialog did not open"
DISPLAY=$display_ann xdotool key --delay 50 ctrl+a
DISPLAY=$display_ann xdotool type --delay 20 "$out"
for _ in 1 2 3 4 5; do
  DISPLAY=$display_ann xdotool key Return
  meeting_run_wait_log "$ann" 'export questions (succeeded|failed)\.' 5 && break
done
meeting_run_wait_log "$ann" 'export questions succeeded\.' 1 || fail "the export did not succeed"
sleep 1
scenario_shots exported
if [ -s "$out" ]; then
  grep -q '<meta charset="utf-8">' "$out" || fail "the export names no charset"
  grep -qF 'Is the &lt;b&gt;demo&lt;/b&gt; on time?' "$out" || fail "the export lacks the escaped question"
  grep -qF 'Yes &amp; it starts at 10.' "$out" || fail "the export lacks the escaped answer"
  grep -q '<b>demo' "$out" && fail "the export carries the question's markup"
  cp "$out" "$work/shots/" 2>/dev/null
else
  fail "no export file at $out"
fi

touch "$work/sync/quit"
scenario_client_wait cy || fail "Cy's scenario failed"
echo "== Cy"
cat "$work/cy.out"
[ $rc = 0 ] && echo "answers checks passed"
exit $rc
