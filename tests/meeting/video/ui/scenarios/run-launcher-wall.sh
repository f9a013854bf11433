#!/usr/bin/env bash
# The shared video wall as three users see it: starts the local test servers and three
# meeting runs through the launcher (Host, Presenter, Attendee), each with three
# synthetic cameras in multi-camera mode, on one X display. Host and presenter open their
# cameras at login; the attendee is asked to open hers on the host's request and agrees
# in the question box. Every run opens its videos page; the host opens the video wall, which
# nobody gave a layout before: it opens at "9 video", room for the nine cameras on, with
# no tile left empty. Each run's wall must then show nine moving videos, each titled with
# its owner (screenshots of each window are kept), and the host's "Close the video wall"
# must bring every run back to the start page with ""Host" closed the video wall!" among
# its system messages.
#
#   tests/meeting/video/ui/scenarios/run-launcher-wall.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/video-runs.sh"
scenario_begin "$repo" "${1:-}" videowall
meet=4371

# Clicks inside the run's raised main window at a point given in window coordinates.
click_in() { meeting_run_click_in "$work/$1" "${@:2}"; }

# Clicks until the run's log shows the pattern (see meeting-run.sh).
click_until() { meeting_run_click_until "$work/$1" "$2" "$3" "$4" 10; }

video_runs_start "$here/server.scenario" 3

echo "== cameras"
video_cameras_open 30

# Positions in the 1920x1080 main window: the wall bar's "9 video" and "Close the video wall".
echo "== the video wall"
video_wall_open 30
meeting_run_wait_log "$work/host" "video wall opened with 9 camera\(s\) on, layout 6" 30 ||
  fail "the host's wall did not open with room for the nine cameras on"
xdotool mousemove 1500 1000
for run in "${runs[@]}"; do
  if ! meeting_run_wait_log "$work/$run" "video wall layout 6: " 30; then
    fail "${nick[$run]}'s wall did not change to 9 videos"
    continue
  fi
  ids=$(grep -oE "video wall layout 6: .*" "$(meeting_run_log "$work/$run")" | tail -n1 | cut -d' ' -f5-)
  n=$(tr ' ' '\n' <<<"$ids" | grep -v '^0\.1$' | sort -u | grep -c .)
  echo "${nick[$run]}'s wall: $ids"
  if [ "$n" -ne 9 ]; then
    fail "${nick[$run]}'s wall shows $n videos, not 9"
    # What the run heard of the others' entries and cameras, for the failure's record.
    grep -E "Joined the Meeting|opened the camera|otifyCameraNumber|otifyMultiCamera|not find|My termid" \
      "$(meeting_run_log "$work/$run")" | cut -c12-180 >&2
  fi
done

# Nine moving videos: every cell of the 3 x 3 grid changes between two screenshots a
# second apart, looked at again until that holds or a minute has passed (pictures arrive
# late on a loaded machine).
moving_cells() { # run
  local w row col crop diff moving=0
  w=$(meeting_run_window "$work/$1") || { echo -1; return; }
  import -window "$w" "$work/$1-wall-1.png" 2>/dev/null
  sleep 1
  import -window "$w" "$work/$1-wall-2.png" 2>/dev/null
  for row in 0 1 2; do
    for col in 0 1 2; do
      crop=440x200+$((20 + col * 483))+$((190 + row * 276))
      diff=$(compare -metric AE "$work/$1-wall-1.png[$crop]" "$work/$1-wall-2.png[$crop]" null: 2>&1 | cut -d' ' -f1)
      [ "${diff%.*}" -gt 0 ] 2>/dev/null && moving=$((moving + 1))
    done
  done
  echo $moving
}
for run in "${runs[@]}"; do
  deadline=$((SECONDS + 60))
  while moving=$(moving_cells "$run"); [ "$moving" -ne 9 ] && [ "$moving" -ge 0 ] && [ $SECONDS -lt $deadline ]; do :; done
  echo "${nick[$run]}: $moving of 9 videos moving"
  [ "$moving" -eq 9 ] || fail "${nick[$run]}'s wall has $moving moving videos, not 9"
done

echo "== closing the wall"
click_until host 66 61 'sysmsg: "Host" closed the video wall!' || fail "the host's \"Close the video wall\" did not close the wall"
for run in "${runs[@]}"; do
  meeting_run_wait_log "$work/$run" 'sysmsg: "Host" closed the video wall!' 30 ||
    fail "${nick[$run]} was not told that the host closed the wall"
  meeting_run_wait_log "$work/$run" "videos page: KVideoWallDefault" 30 || fail "${nick[$run]} did not return to the start page"
done
for run in "${runs[@]}"; do
  w=$(meeting_run_window "$work/$run") && import -window "$w" "$work/$run-closed.png" 2>/dev/null
done
exit $rc
