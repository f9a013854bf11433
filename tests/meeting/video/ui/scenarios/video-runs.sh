# What the launched video scripts share, for scripts that source it after
# tests/peers/meeting-run.sh. The runs are named in the array runs (host, pres, att) with
# their names in nick and their member ids in member; each has its folder WORK/NAME, and
# the script's end stops them.
#   video_runs_start SCENARIO CAMERAS
#       starts the peers with the control server's SCENARIO file and every run in
#       multi-camera mode with CAMERAS synthetic cameras (the first the main device, the
#       others the extra ones), and waits until each has logged in and started its main
#       window; ends the script when one did not
#   video_run_start RUN CAMERAS               starts that one run so, without waiting
#   video_run_wait RUN                        waits until it has logged in and started its
#       main window; says through fail when it did not
#   video_cameras_open SECONDS
#       host and presenter open their cameras at login; the host asks the attendee to open
#       hers and she agrees in the question box (WORK/att-question.png); every run must
#       see her camera open. Each wait takes up to SECONDS. Sets host_id and att_id; ends
#       the script when a step failed
#   video_wall_open SECONDS
#       the presenter shows the videos page, which every run follows, and the host opens the
#       video wall on it, which every run shows; clicks through the script's click_until
#       RUN X Y PATTERN and gives each run SECONDS to follow; a step that failed is said
#       through fail
runs=(host pres att)
declare -A nick=([host]=Host [pres]=Presenter [att]=Attendee)
declare -A member=([host]=101 [pres]=102 [att]=103)

cleanup() {
  local run
  for run in "${runs[@]}"; do meeting_run_stop "$work/$run"; done
}

video_runs_start() {
  local run
  export ZT_PEERS_SCENARIO=$1
  peers_start "$repo" "$bin" "$work/peers" || exit 1
  for run in "${runs[@]}"; do video_run_start "$run" "$2"; done
  for run in "${runs[@]}"; do video_run_wait "$run"; done
  [ $rc -eq 0 ] || exit $rc
}

video_run_start() {
  local run=$1 extra='' n
  for n in $(seq 2 "$2"); do extra=$extra${extra:+;}synthetic:camera$n; done
  mkdir -p "$work/$run"
  printf '[CFG]\nmeetingmicsugg=1\nmultiCamera=1\nvideoDevSet=synthetic:camera\nvideoDevSetEx=%s\n' "$extra" \
    >"$work/$run/UserCfg.ini"
  meeting_run_start "$bin" "$work/$run" "${member[$run]}" "${nick[$run]}" "$ACSSVR" $meet syntheticCamera="$2"
}

video_run_wait() {
  meeting_run_wait_login "$work/$1" 120 || fail "${nick[$1]}'s run did not log in"
  meeting_run_wait_log "$work/$1" "program start successfully" 60 || fail "${nick[$1]}'s main window did not start"
}

video_cameras_open() {
  local run box
  for run in host pres; do
    meeting_run_wait_log "$work/$run" "host demo first open video dev" "$1" ||
      fail "${nick[$run]}'s run did not open its camera at login"
  done
  host_id=$(meeting_run_term_id "$bin" "$SCRIPT_PROXY" Host)
  att_id=$(meeting_run_term_id "$bin" "$SCRIPT_PROXY" Attendee)
  "$bin/zt_peer_query" "$SCRIPT_PROXY" member "$att_id" VideoCallback.notifyOpenVideo "$host_id" >/dev/null ||
    fail "the host's request did not reach the attendee"
  if box=$(meeting_run_box "$work/att" "$1"); then
    import -window "$box" "$work/att-question.png" 2>/dev/null
    xdotool windowactivate --sync "$box" >/dev/null 2>&1
    xdotool key Return
  else
    fail "the attendee was not asked to open her camera"
  fi
  for run in "${runs[@]}"; do
    meeting_run_wait_log "$work/$run" "sysmsg: \"Attendee\" opened the camera" "$1" ||
      fail "${nick[$run]} did not see the attendee's camera open"
  done
  [ $rc -eq 0 ] || exit $rc
}

# Positions in the 1920x1080 main window: the title bar's "Videos" tab and the start page's
# "Open video wall". The presenter's page change goes to every run ("setCurrentTab",
# "notifySetCurrentTab").
video_wall_open() {
  local run
  click_until pres 642 20 "setCurrentTab:-1\.8 " || fail "the presenter's videos tab could not be clicked"
  for run in host att; do
    meeting_run_wait_log "$work/$run" "notifySetCurrentTab:-1\.8 " "$1" || fail "${nick[$run]}'s videos page did not show"
  done
  click_until host 729 719 "videos page: VideoWall" || fail "the host's \"Open video wall\" did not open the wall"
  for run in "${runs[@]}"; do
    meeting_run_wait_log "$work/$run" "videos page: VideoWall" "$1" || fail "${nick[$run]}'s video wall did not show"
  done
}
