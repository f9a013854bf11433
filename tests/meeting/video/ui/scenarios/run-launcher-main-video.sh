#!/usr/bin/env bash
# The main video, the primary-video dialog, synchronised polling and the monitor wall as
# three users see them: starts the local test servers and three meeting runs through the
# launcher (Host, Presenter, Attendee), two synthetic cameras each, on one X display.
# The host's right bar must show the main video with the own camera moving in the picture
# in picture; the attendee's member panel lists the video thumbnails. Every run's focus
# tile shows the presenter, whom the focus window follows; the host picks the attendee in
# "Setup primary video" and every run's focus tile follows. On the video wall
# of 4 videos the host starts synchronised polling: every wall takes the same watch list,
# and the stop is announced in every run with the host's name. Last the host switches to
# "My monitor wall", which shows 4 videos. Screenshots of each step are kept.
#
#   tests/meeting/video/ui/scenarios/run-launcher-main-video.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/video-runs.sh"
scenario_begin "$repo" "${1:-}" mainvideo
meet=4372

# Clicks inside the run's raised main window at a point given in window coordinates.
click_in() { meeting_run_click_in "$work/$1" "${@:2}"; }
# Clicks until the run's log shows the pattern (see meeting-run.sh).
click_until() { meeting_run_click_until "$work/$1" "$2" "$3" "$4" 15; }
# The visible window titled $1 on the run's display: its id, after waiting up to $2 s (120).
# Dialogs are looked for by title alone: the run's dialogs do not all answer a search by
# process.
window_titled() {
  local id
  for _ in $(seq 1 $((${2:-120} * 4))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
  return 1
}
# Opens a dialog of the host's titled $1 by clicking at $2,$3 (then at $4,$5 in the menu
# that opens when given) until the dialog shows: a menu that opened late is tried again.
host_dialog() { # title x y [menu-x menu-y]
  local _ dlg
  for _ in 1 2 3 4 5; do
    click_in host "$2" "$3" || return 1
    if [ -n "${4:-}" ]; then
      meeting_run_box "$work/host" 10 >/dev/null || continue
      click_in host "$4" "$5" || return 1
    fi
    dlg=$(window_titled "$1" 20) && { echo "$dlg"; return 0; }
    xdotool key Escape
  done
  return 1
}
# Clicks inside a window at window coordinates.
click_window() { # id x y
  local X Y
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y)=')"
  meeting_run_click $((X + $2)) $((Y + $3))
}
# 0 when the crop of a window changes between two screenshots a second apart.
moving() { # window crop name
  import -window "$1" "$work/$3-1.png" 2>/dev/null
  sleep 1
  import -window "$1" "$work/$3-2.png" 2>/dev/null
  local diff
  diff=$(compare -metric AE "$work/$3-1.png[$2]" "$work/$3-2.png[$2]" null: 2>&1 | cut -d' ' -f1)
  [ "${diff%.*}" -gt 0 ] 2>/dev/null
}
# As moving, looked at again for up to a minute: pictures come late on a busy machine.
moving_soon() { # window crop name
  local deadline=$((SECONDS + 60))
  until moving "$@"; do [ $SECONDS -lt $deadline ] || return 1; done
}

video_runs_start "$here/main-video.scenario" 2
video_cameras_open 120
pres_id=$(meeting_run_term_id "$bin" "$SCRIPT_PROXY" Presenter)

# Positions in the 1920x1080 main window.
echo "== main video and thumbnails"
w=$(meeting_run_window "$work/host") || fail "the host's window is gone"
moving_soon "$w" 170x90+1745+228 host-main-video || fail "the host's own picture in picture is not moving"
click_in att 1517 365 || fail "the attendee's \"Video\" tab could not be clicked"
w=$(meeting_run_window "$work/att") && moving_soon "$w" 200x110+1470+385 att-thumbnails ||
  fail "the attendee's first thumbnail is not moving"

echo "== the presenter in the main video"
for run in "${runs[@]}"; do
  meeting_run_wait_log "$work/$run" "main video focus: $pres_id\$" 120 || fail "${nick[$run]}'s focus tile does not show the presenter"
done
w=$(meeting_run_window "$work/att") && moving_soon "$w" 440x240+1470+75 att-focus || fail "the attendee's focus tile is not moving"

echo "== primary video"
if dlg=$(host_dialog "Setup the primary video" 53 20 262 422); then
  # A click into the list, then typing the name selects the attendee's row (X delivers
  # the keys after the click). Clicks or keys that came before the dialog was ready are
  # repeated while it stays open without its effect.
  for _ in 1 2 3 4 5 6; do
    click_window "$dlg" 200 176
    xdotool type --delay 50 Attendee
    import -window "$dlg" "$work/host-primary-dialog.png" 2>/dev/null
    click_window "$dlg" 367 502
    meeting_run_wait_log "$work/host" "main video focus: $att_id\$" 20 && break
    window_titled "Setup the primary video" 1 >/dev/null || break
  done
else
  fail "the primary-video dialog did not open"
fi
for run in "${runs[@]}"; do
  meeting_run_wait_log "$work/$run" "main video focus: $att_id\$" 120 || fail "${nick[$run]}'s focus tile did not follow the attendee"
done
w=$(meeting_run_window "$work/host") && moving_soon "$w" 250x140+1475+80 host-focus || fail "the host's focus tile is not moving"

echo "== synchronised polling"
video_wall_open 120
click_until host 765 61 "video wall layout 3: " || fail "the host's \"4 video\" did not change the wall"
for run in "${runs[@]}"; do
  meeting_run_wait_log "$work/$run" "video wall layout 3: " 120 || fail "${nick[$run]}'s wall did not change to 4 videos"
done
if dlg=$(host_dialog "Video polling settings" 289 61); then
  import -window "$dlg" "$work/host-polling-dialog.png" 2>/dev/null
  eval "$(xdotool getwindowgeometry --shell "$dlg" | grep -E '^(WIDTH|HEIGHT)=')"
  click_window "$dlg" $((WIDTH * 38 / 100)) $((HEIGHT - 24))
else
  fail "the polling dialog did not open"
fi
lists=()
for run in "${runs[@]}"; do
  if meeting_run_wait_log "$work/$run" "video wall polling: " 30; then
    lists+=("$(grep -oE "video wall polling: .*" "$(meeting_run_log "$work/$run")" | head -n1 | cut -d' ' -f4-)")
    echo "${nick[$run]}'s wall polls: ${lists[-1]}"
  else
    fail "${nick[$run]}'s wall took no polling list"
  fi
done
[ "${#lists[@]}" -eq 3 ] && [ "${lists[0]}" = "${lists[1]}" ] && [ "${lists[1]}" = "${lists[2]}" ] &&
  [ "$(wc -w <<<"${lists[0]}")" -eq 4 ] || fail "the three walls did not take the same list of 4 videos"
for run in "${runs[@]}"; do
  meeting_run_wait_log "$work/$run" 'sysmsg: "Host"Start Polling Video\.' 120 || fail "${nick[$run]} was not told that polling started"
  w=$(meeting_run_window "$work/$run") && import -window "$w" "$work/$run-polling.png" 2>/dev/null
done
if dlg=$(host_dialog "Video polling settings" 289 61); then
  eval "$(xdotool getwindowgeometry --shell "$dlg" | grep -E '^(WIDTH|HEIGHT)=')"
  click_window "$dlg" $((WIDTH * 38 / 100)) $((HEIGHT - 24))
fi
for run in "${runs[@]}"; do
  meeting_run_wait_log "$work/$run" 'sysmsg: "Host"Stop Polling Video\.' 120 || fail "${nick[$run]} was not told that the host stopped polling"
done

echo "== monitor wall"
shown=0
for _ in 1 2 3 4 5; do
  click_in host 187 61 || break
  meeting_run_box "$work/host" 10 >/dev/null || continue
  xdotool key Down Down Return
  meeting_run_wait_log "$work/host" "monitor wall shown: " 20 && { shown=1; break; }
done
[ $shown = 1 ] || fail "the host's monitor wall did not show"
n=0
for _ in $(seq 1 300); do
  ids=$(grep -oE "monitor wall shown: .*" "$(meeting_run_log "$work/host")" | tail -n1 | cut -d' ' -f4-)
  n=$(tr ' ' '\n' <<<"$ids" | grep -v '^0\.1$' | sort -u | grep -c .)
  [ "$n" -eq 4 ] && break
  sleep 0.1
done
echo "the host's monitor wall: $ids"
[ "$n" -eq 4 ] || fail "the host's monitor wall shows $n videos, not 4"
w=$(meeting_run_window "$work/host") && import -window "$w" "$work/host-monitor-wall.png" 2>/dev/null
exit $rc
