#!/usr/bin/env bash
# A local recording made from the status bar of a meeting run, as a user would make it:
# starts the local test servers with the media relay and a private sound server, the
# meeting run "Ann" (the host) through the launcher, clicks the status bar's "Start
# record" with xdotool where the run's log says the button lies (answering Ok when a busy
# machine makes the run ask whether to record anyway), lets it record for
# ZT_RECORD_SECONDS (default 20) from the recorder's start, clicks "Stop recording" and
# checks with ffprobe that the ".mp4" in the run's documents folder holds one H.264 video
# and one AAC audio stream (mono, 16 kHz), both lasting the recorded time plus the 5 s
# title card (within 3 s), and that the first picture is the title card (not the desktop).
#
#   tests/meeting/screenshare/scenarios/run-launcher-record.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (the run's log, the recording) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" record
meet=4339
seconds=${ZT_RECORD_SECONDS:-20}
title_seconds=5

scenario_need xdotool

scenario_peers "$here/record.scenario" ann

# A home of the run's own: the recording goes to its documents folder. The microphone
# suggestion after the login would open the (modal) settings dialog: this user has seen it.
home=$work/home-ann
mkdir -p "$home/Documents"
XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_DOCUMENTS_DIR=$home/Documents scenario_runs ann:101
log=$(meeting_run_log "$work/ann")

# The last place the log gave for the strip's button NAME: "x y".
button_place() {
  grep -a "Record strip: \"$1\" at (" "$log" | tail -n 1 | sed -E 's/.*at \(([0-9-]+), ([0-9-]+)\).*/\1 \2/'
}
# A busy machine makes the run ask whether to record anyway (its CPU check): the user
# answers Ok (the box's default button) in every window of the run besides the main one.
answer_boxes() { # 1 when there was none
  local pid main w answered=1
  pid=$(cat "$work/ann/run.pid")
  main=$(xdotool search --onlyvisible --pid "$pid" --name '^Zentor$' 2>/dev/null | head -n 1)
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$w" = "$main" ] && continue
    echo "answering a box of the run: $(xdotool getwindowname "$w")"
    xdotool windowfocus "$w" 2>/dev/null
    meeting_run_key_in "$w" Return
    answered=0
  done
  return $answered
}
logged_within() { # line tenths-of-seconds
  for _ in $(seq 1 "$2"); do
    grep -aqF "$1" "$log" && return 0
    sleep 0.1
  done
  return 1
}
# Clicks NAME until the log shows the state change LINE (the window may still be moving
# when the first place is logged; the next check of the strip logs the new place).
click_until() { # name line what
  local place
  for _ in $(seq 1 60); do
    grep -aqF "$2" "$log" && return 0
    place=$(button_place "$1")
    if [ -n "$place" ]; then
      # shellcheck disable=SC2086
      meeting_run_click $place
      logged_within "$2" 20 && return 0
      # A box answered lets the click through: no second click before that shows.
      answer_boxes && logged_within "$2" 50 && return 0
    else
      sleep 0.5
    fi
  done
  fail "$3"
  # What lay on the screen instead.
  import -window root "$work/screen.png" 2>/dev/null
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "window: $(xdotool getwindowname "$w") $(xdotool getwindowgeometry "$w" | tr '\n' ' ')"
  done
  return 1
}

if click_until recordStartBtn "Record state: no-record->starting" "the click on \"Start record\" started no recording"; then
  # The recorded time runs from the log's time of the recorder's start.
  for _ in $(seq 1 1200); do
    grep -aq "Record state: starting->recording" "$log" && break
    grep -aq "Record state: starting->no-record" "$log" && break
    sleep 0.1
  done
  grep -aq "Record state: starting->recording" "$log" || fail "the recording did not start"
  started=$(grep -a "Record state: starting->recording" "$log" | head -n 1 | cut -d' ' -f1,2)
  started_s=$(date -d "$started" +%s.%N)
  until awk -v a="$started_s" -v b="$(date +%s.%N)" -v s="$seconds" 'BEGIN { exit !(b - a >= s) }'; do
    sleep 0.2
  done
  click_until recordStopBtn "Record state: recording->stopping" "the click on \"Stop recording\" did not stop"
  for _ in $(seq 1 300); do
    grep -aq "Record state: stopping->no-record" "$log" && break
    sleep 0.1
  done
  grep -aq "Record state: stopping->no-record" "$log" || fail "the recorder did not end"
fi

echo "== the run's record lines"
grep -aE "Record state|Record strip|MRecord" "$log" | sed 's/^[^]]*\] //' | head -n 20
grep -aq "getScreenShareInfoRsp" "$log" || fail "no getScreenShareInfoRsp in the run's log"

mp4=$(find "$home/Documents" -name '*.mp4' | head -n 1)
if [ -z "$mp4" ]; then
  fail "no .mp4 in the documents folder ($(ls -A "$home/Documents" | tr '\n' ' '))"
else
  echo "== $(basename "$mp4")"
  probe=$(ffprobe -v error -show_entries stream=codec_type,codec_name,channels,sample_rate,duration \
    -of default=nw=1 "$mp4")
  echo "$probe" | paste -sd' '
  # grep -q ends at its first match: fed through a pipe, the echo of the lines after it
  # could die of SIGPIPE on a busy machine, and pipefail would fail a check that matched.
  probed() { grep -q "$1" <<<"$probe"; }
  probed '^codec_name=h264' || fail "no H.264 video"
  probed '^codec_name=aac' || fail "no AAC audio"
  probed '^channels=1' || fail "the audio is not mono"
  probed '^sample_rate=16000' || fail "the audio is not 16 kHz"
  # The recording lasts from the recorder's start to the stop taking effect (a loaded
  # machine may take seconds to act on the stop click), plus the title card.
  want=$((seconds + title_seconds))
  stopped=$(grep -a "Record state: recording->stopping" "$log" | head -n 1 | cut -d' ' -f1,2)
  if [ -n "${started_s:-}" ] && [ -n "$stopped" ]; then
    want=$(awk -v a="$started_s" -v b="$(date -d "$stopped" +%s.%N)" -v t="$title_seconds" \
      'BEGIN { printf "%.1f", b - a + t }')
  fi
  for kind in v a; do
    d=$(ffprobe -v error -select_streams $kind:0 -show_entries stream=duration -of csv=p=0 "$mp4")
    [ "$d" = "N/A" ] && d=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$mp4")
    echo "stream $kind lasts ${d} s (about $want s expected)"
    awk -v d="${d:-0}" -v w="$want" 'BEGIN { x = d - w; if (x < 0) x = -x; exit !(x <= 3) }' ||
      fail "stream $kind lasts ${d} s, not about $want s"
  done
  # The title card is a blue radial gradient over black: its first picture has a bright
  # blue centre; the desktop of the test X server is black.
  ffmpeg -v error -i "$mp4" -frames:v 1 -vf "crop=iw/8:ih/8:iw*7/16:ih*7/16,scale=1:1" -f rawvideo -pix_fmt rgb24 \
    "$work/centre.rgb"
  read -r r g b < <(od -An -tu1 "$work/centre.rgb" | awk '{print $1, $2, $3}')
  echo "first picture's centre: rgb($r, $g, $b)"
  [ "${b:-0}" -gt 100 ] && [ "${b:-0}" -gt "${r:-0}" ] || fail "the first picture is not the title card"
fi
exit $rc
