#!/usr/bin/env bash
# A media file shared from the media page, as users would do it: starts the local test
# servers with the media relay and the meeting runs "Ann" (host and presenter) and "Bob"
# through the launcher, each on an X display of its own, and makes two clips with ffmpeg.
# xdotool drives Ann's run where her log places the controls:
#   - the "Media" tab, "Open file" and the first clip typed into the file dialog: Bob's
#     page says "Ann is video sharing...", shows the film, and his system messages say
#     that Ann started;
#   - a click on the picture pauses (Bob's messages say so), the play list's "Add To List"
#     takes the second clip and its play mode becomes "list cycle"; a click resumes;
#   - a click in the middle of the progress bar seeks; the first clip ends and the second
#     follows by itself; Bob sees it start;
#   - "MediaList.ini" in Ann's program folder lists both clips.
# Screenshots of both runs at each stage stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/media/scenarios/run-launcher-media.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "$build" launchedmedia
mkdir -p "$work/clips"
meet=4362
scenario_need xdotool import ffmpeg

# The clips: a numbered test picture; the first one long enough for the steps below.
clip1=$work/clips/first.mp4
clip2=$work/clips/second.mp4
ffmpeg -v error -f lavfi -i testsrc=size=640x360:rate=25 -t 40 -c:v libx264 -preset veryfast -pix_fmt yuv420p "$clip1" &&
  ffmpeg -v error -f lavfi -i testsrc2=size=640x360:rate=25 -t 30 -c:v libx264 -preset veryfast -pix_fmt yuv420p "$clip2" ||
  { echo "ffmpeg could not make the clips" >&2; exit 1; }

scenario_displays 1600x900 ann bob
scenario_peers "$here/launched-media.scenario"
TZ=UTC scenario_runs ann:101 bob:102
ann=$work/ann
bob=$work/bob
ann_log=$(meeting_run_log "$ann")
bob_log=$(meeting_run_log "$bob")

ann_click_until() { # what name pattern
  DISPLAY=$display_ann meeting_run_click_place_until "$ann" "$1" "$2" "$3"
}
# Types a path into the run's open file dialog and takes it.
choose_file() { # path
  local dialog
  dialog=$(DISPLAY=$display_ann meeting_run_wait_window "$ann" "Open the media file" 30) || return 1
  DISPLAY=$display_ann xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
  DISPLAY=$display_ann xdotool type --delay 20 "$1" && DISPLAY=$display_ann xdotool key Return
}
count() { grep -ac "$2" "$1" 2>/dev/null; }

scenario_shots start
ann_click_until "Media tab" titleTab 'Media page: "OpenMediaBtn"' || fail "Ann's media page did not show \"Open file\""
ann_click_until "Media page" OpenMediaBtn 'media file dialog opens' || fail "\"Open file\" opened no dialog"
choose_file "$clip1" || fail "Ann's file dialog did not open"
meeting_run_wait_log "$bob" 'sysmsg: "Ann" has started media sharing\.' 60 ||
  fail "Bob's system messages did not say that Ann started"
meeting_run_wait_log "$bob" 'media page: [0-9]+ shares' 60 || fail "Bob's page did not say that Ann shares"
meeting_run_wait_log "$bob" 'media picture [0-9]+x[0-9]+ of [0-9]+ shown' 60 || fail "Bob's page showed no film"
sleep 2
scenario_shots playing

# A click on the picture pauses for both.
ann_click_until "Media page" mediaPicFrame 'pausePlayMedia\(1\)' || fail "a click on Ann's picture did not pause"
meeting_run_wait_log "$bob" 'sysmsg: "Ann" has paused media sharing\.' 60 || fail "Bob did not see the pause"
scenario_shots paused

# The second clip joins the play list, whose mode becomes "list cycle".
ann_click_until "Media page" MediaListBtn 'Media page: "ListAddBtn"' || fail "Ann's play list did not open"
ann_click_until "Media page" ListAddBtn 'media list dialog opens' || fail "\"Add To List\" opened no dialog"
choose_file "$clip2" || fail "Ann's list dialog did not open"
meeting_run_wait_log "$ann" 'play list has 2 files' 30 || fail "the second clip did not join the list"
before=$(count "$ann_log" 'play list mode 4')
read -r mx my < <(meeting_run_place "$ann" "Media page" PlayModeBtn)
for _ in 1 2 3; do
  DISPLAY=$display_ann meeting_run_click "$mx" "$my"
  sleep 1
  # single, by order, single cycle, random, list cycle: the fifth entry.
  DISPLAY=$display_ann xdotool key Down Down Down Down Down Return
  meeting_run_wait_log "$ann" 'play list mode 4' 5 && break
done
[ "$(count "$ann_log" 'play list mode 4')" -gt "$before" ] || fail "the play mode did not become \"list cycle\""
scenario_shots list

# A click resumes; a click in the middle of the progress bar seeks to the clip's middle.
ann_click_until "Media page" mediaPicFrame 'pausePlayMedia\(0\)' || fail "a click on Ann's picture did not resume"
meeting_run_wait_log "$bob" 'sysmsg: "Ann" has resumed media sharing\.' 60 || fail "Bob did not see the resume"
ann_click_until "Media page" PlayProgressBar 'setPlayPos\(' || fail "a click on the progress bar did not seek"
seek=$(grep -ao 'setPlayPos([0-9]*)' "$ann_log" | tail -n1 | tr -dc 0-9)
echo "Ann's seek went to second $seek of 40"
[ "${seek:-0}" -ge 10 ] && [ "${seek:-0}" -le 30 ] || fail "the seek went to second ${seek:-none}, not the middle"
sleep 2
scenario_shots seeked

# The first clip ends; "list cycle" starts the second.
meeting_run_wait_log "$ann" "play media file .*second\.mp4" 90 || fail "the second clip did not follow the first"
meeting_run_wait_log "$bob" 'sysmsg: "Ann" has stopped media sharing\.' 30 || fail "Bob did not see the first clip end"
for _ in $(seq 1 300); do
  [ "$(count "$bob_log" 'sysmsg: "Ann" has started media sharing\.')" -ge 2 ] && break
  sleep 0.1
done
[ "$(count "$bob_log" 'sysmsg: "Ann" has started media sharing\.')" -ge 2 ] || fail "Bob did not see the second clip start"
# The first clip's end reached Bob before the second's start: his page shows the second.
stop_at=$(grep -an 'sysmsg: "Ann" has stopped media sharing\.' "$bob_log" | tail -n1 | cut -d: -f1)
start_at=$(grep -an 'sysmsg: "Ann" has started media sharing\.' "$bob_log" | tail -n1 | cut -d: -f1)
[ "${stop_at:-0}" -lt "${start_at:-0}" ] || fail "Bob heard of the first clip's end after the second clip's start"
sleep 3
scenario_shots second

list=$ann/MediaList.ini
echo "== Ann's MediaList.ini"
cat "$list"
grep -qxF "0=$clip1" "$list" && grep -qxF "1=$clip2" "$list" && grep -qx 'Amount=2' "$list" ||
  fail "MediaList.ini does not list both clips"
echo "== Ann's media lines"
grep -aE 'Media page: |play list|play media file|setPlayPos|pausePlayMedia\(|sysmsg: .*media' "$ann_log" | sed 's/^[^]]*\] //' | tail -n 30
echo "== Bob's media lines"
grep -aE 'media page:|sysmsg: .*media|decoded [0-9]+ frames' "$bob_log" | sed 's/^[^]]*\] //' | tail -n 20
[ $rc = 0 ] && echo "media page checks passed"
exit $rc
