# What the launched board scripts share, for scripts that source it after
# tests/peers/meeting-run.sh.
#   count RUN PATTERN     how many lines of the log of RUN (its folder WORK/RUN) match the
#       extended regular expression PATTERN
#   more RUN PATTERN BEFORE [SECONDS]   0 once that log has more than BEFORE such lines
#       (within SECONDS, 60); 1 when not
#   boards_finish RUN...   the end of such a script: fails when the log of a RUN (its folder
#       WORK/RUN) says that the board module is unavailable or when a run crashed, then
#       exits with rc
boards_finish() {
  local run
  for run in "$@"; do
    grep -aq "board module unavailable" "$(meeting_run_log "$work/$run")" &&
      fail "$run's log says the board module is unavailable"
    # The boards' pictures and pages are the meeting's, no other local user's.
    meeting_run_private_files "$work/$run" || fail "$run's board files are open to other users"
  done
  meeting_run_crashed "$work" && fail "a run crashed"
  exit $rc
}

count() { grep -acE "$2" "$(meeting_run_log "$work/$1")"; }

more() { # run pattern before [seconds]
  for _ in $(seq 1 $((${4:-60} * 10))); do
    [ "$(count "$1" "$2")" -gt "$3" ] && return 0
    sleep 0.1
  done
  return 1
}
