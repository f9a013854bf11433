#!/usr/bin/env bash
# A long meeting with two shares, for the memory and the log a share leaves behind (run
# by hand, not by ctest: it takes 40 minutes). The local test servers with the media relay
# and two meeting runs started through the launcher, each on an X display of its own: "Ann"
# (host and presenter) shares her screen twice for 10 minutes from the page's "Start
# sharing", while a window moves on it; "Bob" watches. The meeting lasts 40 minutes:
# 5 idle, a share, 10 idle, a share, 5 idle.
#
#   tests/meeting/screenshare/scenarios/long-share-meeting.sh [build dir]
#   ZT_SHARE_MINUTES (10) and ZT_IDLE_MINUTES (5; the pause between the shares is twice
#   that) shorten it for a trial; ZT_KEEP_DIR=1 keeps the work folder.
# Prints each run's resident memory (RSS) and log size after each phase, and exits 1 when
# Ann's or Bob's RSS after the second share is more than 5 MB above the first's, or either
# log grew by 1 MB or more during a share.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" longshare
meet=4346
share_s=$((${ZT_SHARE_MINUTES:-10} * 60))
idle_s=$((${ZT_IDLE_MINUTES:-5} * 60))
window_pid=
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
}
scenario_need xdotool display

scenario_displays 1920x1080 ann bob
scenario_peers "$here/share-run.scenario"
scenario_runs ann:101 bob:102
ann_log=$(meeting_run_log "$work/ann")

rss() { ps -o rss= -p "$(cat "$work/$1/run.pid")" 2>/dev/null | tr -d ' '; }
logbytes() { du -sb "$work/$1/log" 2>/dev/null | cut -f1; }
declare -A rss_at log_at
measure() { # phase
  local name
  for name in ann bob; do
    rss_at[$name-$1]=$(rss $name)
    log_at[$name-$1]=$(logbytes $name)
    printf '%-14s %-4s RSS %7s KiB   log %9s bytes\n' "$1" "$name" "${rss_at[$name-$1]:-gone}" "${log_at[$name-$1]:-0}"
  done
}
click_until() { # name pattern what
  DISPLAY=$display_ann meeting_run_click_place_until "$work/ann" "Share page" "$1" "$2" || { fail "$3"; return 1; }
}
share() { # phase
  click_until startShareBtn 'Start screen share\.\.\.' "the click on \"Start sharing\" started no share" || return 1
  # A window that moves every half second: the shared screen keeps changing.
  DISPLAY=$display_ann display -title zt-long-mover -size 300x200 -geometry +100+150 xc:'#c04020' &
  window_pid=$!
  local win= x=100 end=$((SECONDS + share_s))
  for _ in $(seq 1 100); do
    win=$(DISPLAY=$display_ann xdotool search --onlyvisible --name zt-long-mover 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.2
  done
  while [ $SECONDS -lt $end ]; do
    x=$(((x + 37) % 1500))
    [ -n "$win" ] && DISPLAY=$display_ann xdotool windowmove "$win" "$x" 150 2>/dev/null
    sleep 0.5
  done
  kill "$window_pid" 2>/dev/null
  wait "$window_pid" 2>/dev/null
  window_pid=
  click_until stopShareBtn 'Stop screen share\.\.\.' "the click on \"Stop sharing\" stopped no share" ||
    { scenario_shots "no-stop-$1"; return 1; }
  # The pictures go when the share ends; a little while for the last frames to pass.
  sleep 30
  measure "$1"
}

DISPLAY=$display_ann click_until titleTab 'Share page: "startShareBtn"' "the click on the \"Screen Sharing\" tab showed no page" || exit 1
measure start
sleep "$idle_s"
measure idle
share share-1 || exit 1
sleep $((2 * idle_s))
measure between
share share-2 || exit 1
sleep "$idle_s"
measure end

echo "== figures"
for name in ann bob; do
  a=${rss_at[$name-share-1]:-0} b=${rss_at[$name-share-2]:-0}
  grow1=$((${log_at[$name-share-1]:-0} - ${log_at[$name-idle]:-0}))
  grow2=$((${log_at[$name-share-2]:-0} - ${log_at[$name-between]:-0}))
  echo "$name: RSS after the first share $a KiB, after the second $b KiB ($((b - a)) KiB);" \
    "log grew $grow1 bytes in the first share's phase, $grow2 in the second's"
  [ $((b - a)) -le 5120 ] || fail "$name's RSS grew by more than 5 MB from the first share to the second"
  [ "$grow1" -lt 1048576 ] && [ "$grow2" -lt 1048576 ] || fail "$name's log grew by 1 MB or more in a share"
done
grep -ac 'Screen frames sent in' "$ann_log" | sed 's/^/summary lines of sent frames: /'
exit $rc
