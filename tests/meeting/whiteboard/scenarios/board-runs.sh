# What the launched board scripts share, for scripts that source it after
# tests/peers/meeting-run.sh.
#   boards_finish RUN...   the end of such a script: fails when the log of a RUN (its folder
#       WORK/RUN) says that the board module is unavailable or when a run crashed, then
#       exits with rc
boards_finish() {
  local run
  for run in "$@"; do
    grep -aq "board module unavailable" "$(meeting_run_log "$work/$run")" &&
      fail "$run's log says the board module is unavailable"
  done
  meeting_run_crashed "$work" && fail "a run crashed"
  exit $rc
}
