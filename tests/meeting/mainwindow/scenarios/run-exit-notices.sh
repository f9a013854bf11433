#!/usr/bin/env bash
# The server's ways of ending a member's meeting, as a user sees them: starts the local
# test servers and a meeting run through the launcher, then
#   1. the server ends the meeting, naming the operator: the run shows the exit dialog
#      "The ... is alread over" with "... is ended by "<operator>"." (type 2);
#      confirming it ends the run;
#   2. a second run loses its seat: the run shows the exit dialog with "Sorry, there is
#      not enough seats, ..." (type 5); confirming it ends the run;
#   3. the host puts a third run out: the run shows the exit dialog "You have been
#      invited out the ..." (type 3); confirming it ends the run;
#   4. the room is locked before a third run logs in: the refused first login shows the
#      exit dialog "Logining failed" over the never-shown main window; confirming it ends
#      the run;
#   5. a run whose meeting information names no access server fails its login once with
#      that dialog, instead of retrying for ever; confirming it ends the run.
# The dialog is looked for on the screen (a visible window of the run with that title)
# and in the run's log; it is confirmed with a click on its button, as a user would.
# Each run must end within 5 s of taking the click, by itself: not through its exit
# watchdog.
#
#   tests/meeting/mainwindow/scenarios/run-exit-notices.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" exits

cleanup() {
  local run
  for run in ann bob eve cy dan; do meeting_run_stop "$work/$run"; done
}

peers_start "$repo" "$bin" "$work/peers" || exit 1

# 0 once the run's process has ended: gone, or a zombie this shell has not reaped yet.
wait_end() { # prog [seconds]
  local pid state
  pid=$(cat "$1/run.pid")
  for _ in $(seq 1 $((${2:-60} * 20))); do
    state=$(sed -E 's/^.*\) (.).*/\1/' "/proc/$pid/stat" 2>/dev/null) || return 0
    [ -z "$state" ] || [ "$state" = Z ] && return 0
    sleep 0.05
  done
  return 1
}

# Starts a run, waits for its main window; 1 when it did not come.
start_run() { # name member-id nick meet
  # The member was advised on audio devices before: the settings dialog that advice opens
  # would otherwise take the input meant for the exit dialog.
  mkdir -p "$work/$1"
  printf '[CFG]\nmeetingmicsugg=1\n' >"$work/$1/UserCfg.ini"
  meeting_run_start "$bin" "$work/$1" "$2" "$3" "$ACSSVR" "$4"
  meeting_run_wait_login "$work/$1" 90 || { fail "$3's run did not log in"; return 1; }
  meeting_run_wait_log "$work/$1" "program start successfully" 60 || { fail "$3's main window did not start"; return 1; }
}

# Clicks the dialog's only button, "ok", centred in its bottom row, until the run logs the
# confirmation (a click that came before the dialog took its place, or before it could
# take a click, is repeated), then waits for the run to end: by itself, not by its exit
# watchdog, and within 5 s of the confirmation's log line (the run's own wait for its last
# report is 3 s; its further 2 s while media still leaves, when it logs so, come on top).
# The end is the time of the run's last log line, taken once the process is gone: the
# run's own clock, not when this script, slowed by a busy machine, noticed.
confirm_and_end() { # prog window who
  local X Y WIDTH HEIGHT log confirmed= start end limit=5000 _
  log=$(meeting_run_log "$1")
  for _ in 1 2 3 4 5 6; do
    eval "$(xdotool getwindowgeometry --shell "$2" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    # Hints that pop up meanwhile must not cover the button.
    xdotool windowraise "$2" 2>/dev/null
    meeting_run_click $((X + WIDTH / 2)) $((Y + HEIGHT - 24)) &&
      meeting_run_wait_log "$1" 'ExitDlg, user confirm to' 10 && break
  done
  confirmed=$(grep -m1 -aF 'ExitDlg, user confirm to' "$log" | cut -c1-23)
  [ -n "$confirmed" ] || { fail "$3's dialog did not take the click on its button"; return; }
  if ! wait_end "$1" 60; then
    fail "$3's run did not end after the dialog was confirmed"
    return
  fi
  end=$(date -d "$(grep -a -E '^[0-9]{4}-[0-9]{2}-[0-9]{2} ' "$log" | tail -n1 | cut -c1-23)" +%s%N)
  start=$(date -d "$confirmed" +%s%N)
  echo "$3's run ended $(((end - start) / 1000000)) ms after the confirmation"
  grep -qaF 'media transport still forwarding' "$log" && limit=7000
  [ $((end - start)) -le $((limit * 1000000)) ] || fail "$3's run took more than $((limit / 1000)) s to end"
  ! grep -aF 'killed by monitor' "$log" >/dev/null || fail "$3's run was ended by its exit watchdog"
}

# Starts a run that is meant to be refused: the never-shown main window stays behind
# the exit dialog "Logining failed", which must show on the screen and end the run.
refused_run() { # name member-id nick acssvr meet log-pattern
  local w line
  mkdir -p "$work/$1"
  printf '[CFG]\nmeetingmicsugg=1\n' >"$work/$1/UserCfg.ini"
  meeting_run_start "$bin" "$work/$1" "$2" "$3" "$4" "$5"
  if w=$(meeting_run_wait_window "$work/$1" "Logining failed" 90); then
    import -window root "$work/$1.png" 2>/dev/null
    grep -E "$6" "$(meeting_run_log "$work/$1")" >/dev/null || fail "$3's log does not say why ($6)"
    line=$(grep -F 'Show ExitDlg, msg:' "$(meeting_run_log "$work/$1")" | tail -n1)
    echo "$3's dialog: ${line#*msg:}"
    confirm_and_end "$work/$1" "$w" "$3"
  else
    fail "$3's run showed no \"Logining failed\" dialog"
  fi
}

echo "== the server ends the meeting"
if start_run ann 201 Ann 4361; then
  # The run leaves the meeting as soon as the call comes: on a busy machine its answer can
  # be lost with its connection. That still ended the meeting if the run logged the call.
  if ! answer=$("$bin/zt_peer_query" "$SCRIPT_PROXY" callback conferenceEnded "Oper Zhang" "" 2>&1); then
    case "$answer" in
    *ConnectionLostException*)
      meeting_run_wait_log "$work/ann" 'conferenceStoped' 30 ||
        fail "the server could not end Ann's meeting: $answer" ;;
    *) fail "the server could not end Ann's meeting: $answer" ;;
    esac
  fi
  if w=$(meeting_run_wait_window "$work/ann" "alread over" 60); then
    import -window root "$work/ended.png" 2>/dev/null
    grep -F 'exitMeeting(2)' "$(meeting_run_log "$work/ann")" >/dev/null || fail "Ann's run did not log exit type 2"
    line=$(grep -F 'Show ExitDlg, msg:' "$(meeting_run_log "$work/ann")" | tail -n1)
    echo "Ann's dialog: ${line#*msg:}"
    case "$line" in
    *'is ended by "Oper Zhang".') ;;
    *) fail "Ann's dialog does not name the operator" ;;
    esac
    confirm_and_end "$work/ann" "$w" Ann
  else
    fail "Ann's run showed no \"alread over\" dialog"
  fi
fi

# Starts a run, then the server removes it from the meeting for REASON (the left
# reason of its call-back): the run must show the exit dialog of TYPE, whose text starts
# with MESSAGE, and end when it is confirmed.
removed_run() { # name member-id nick meet reason type message
  local tid w line
  start_run "$1" "$2" "$3" "$4" || return
  tid=$(meeting_run_term_id "$bin" "$SCRIPT_PROXY" "$3")
  [ -n "$tid" ] || { fail "$3 is not in the server's member table"; return; }
  "$bin/zt_peer_query" "$SCRIPT_PROXY" room "$tid" remove 0 "$5" >/dev/null ||
    { fail "the server could not remove $3 ($5)"; return; }
  if w=$(meeting_run_wait_window "$work/$1" "Leave the" 60) &&
    meeting_run_wait_log "$work/$1" "Show ExitDlg, msg:$7" 30; then
    import -window root "$work/$1.png" 2>/dev/null
    grep -F "exitMeeting($6)" "$(meeting_run_log "$work/$1")" >/dev/null || fail "$3's run did not log exit type $6"
    line=$(grep -F 'Show ExitDlg, msg:' "$(meeting_run_log "$work/$1")" | tail -n1)
    echo "$3's dialog: ${line#*msg:}"
    confirm_and_end "$work/$1" "$w" "$3"
  else
    fail "$3's run showed no dialog for its removal ($5)"
  fi
}

echo "== the server takes a seat away"
removed_run bob 202 Bob 4362 seat 5 "Sorry, there is not enough seats"
echo "== the host puts a member out"
removed_run eve 205 Eve 4365 kick 3 "You have been invited out"

echo "== the room is locked before a run logs in"
if "$bin/zt_peer_query" "$SCRIPT_PROXY" room 0 lock 1 >/dev/null; then
  refused_run cy 203 Cy "$ACSSVR" 4363 'OnLoginFailed\(errname:Conference::RoomLockedError\)'
  "$bin/zt_peer_query" "$SCRIPT_PROXY" room 0 lock 0 >/dev/null
else
  fail "the server could not lock the room"
fi

echo "== the meeting information names no access server"
refused_run dan 204 Dan "" 4364 'OnLoginFailed\(errname:NoAccess\)'
attempts=$(grep -c 'LoginDlg::StartLogin' "$(meeting_run_log "$work/dan")")
[ "$attempts" = 1 ] || fail "Dan's run tried $attempts logins, not one"

exit $rc
