#!/usr/bin/env bash
# A screen share between two client processes on two X displays: starts the local test
# servers with the media relay, a second X server for the viewer, and two headless
# scenario clients: "Ann" on the first display (a red desktop, plain while she shares)
# shares it, "Bob" on the second display watches. When Bob sees the plain desktop, a blue
# window opens on Ann's display; Bob's picture must turn blue; when it closes, plain again;
# then Ann stops, Bob sees the share end and Ann's desktop is red again. The colours are
# the average of the middle of Bob's decoded picture, within 48 of the expected value per
# channel (the codec's loss).
#
#   tests/meeting/screenshare/scenarios/run-two-displays.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (the clients' output, Bob's pictures).
# Exit code 0 when both clients passed every step.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" share2
mkdir -p "$work/pictures"
meet=4341
pids=()
window_pid=

cleanup() {
  local pid
  for pid in "${pids[@]}" $window_pid; do kill "$pid" 2>/dev/null; done
  meeting_run_xvfb_stop "$work/xb"
}
for tool in xdotool xsetroot display import; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

# Bob's display: the first free number above Ann's.
display_a=$DISPLAY
display_b=$(meeting_run_xvfb "$work/xb")
[ -n "$display_b" ] || { echo "no second X server" >&2; exit 1; }
xsetroot -display "$display_a" -solid '#ff0000'

peers_start "$repo" "$bin" "$work/peers" "$here/share.scenario" || exit 1

client() { # name member-id display
  env -u PULSE_SERVER HUSHWELL_BACKEND=file DISPLAY="$3" "$bin/zt_member_client" --router-port "$ROUTER_PORT" \
    --acssvr "$ACSSVR" --meet $meet --member-id "$2" --name "$1" --home "$work/home-$1" --sync "$work/sync" \
    --pictures "$work/pictures" --scenario "$here/share-${1,,}.scenario" >"$work/$1.out" 2>"$work/$1.err" &
  pids+=($!)
}
client Ann 101 "$display_a"
client Bob 102 "$display_b"

waited() { # mark [seconds]
  for _ in $(seq 1 $((${2:-120} * 10))); do
    [ -e "$work/sync/$1" ] && return 0
    grep -qh '^FAILED' "$work"/*.out 2>/dev/null && return 1
    sleep 0.1
  done
  return 1
}
if waited saw-desktop 180; then
  # A window over Ann's whole desktop.
  DISPLAY=$display_a display -title zt-share-window -size 1920x1080 -geometry +0+0 xc:'#0000ff' &
  window_pid=$!
  timeout 60 xdotool search --sync --onlyvisible --name zt-share-window >/dev/null ||
    fail "the window did not show on Ann's display"
  touch "$work/sync/window-shown"
  if waited saw-window 90; then
    kill $window_pid
    wait $window_pid 2>/dev/null
    window_pid=
    touch "$work/sync/window-closed"
  else
    fail "Bob's picture did not turn to the window"
  fi
else
  fail "Bob did not see Ann's desktop"
fi
for pid in "${pids[@]}"; do wait "$pid" || rc=1; done
pids=()
# The share is over: Ann's own desktop colour is back.
root_rgb=$(DISPLAY=$display_a import -window root -crop 1x1+960+540 -depth 8 txt:- 2>/dev/null |
  grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1)
[ "$root_rgb" = "#FF0000" ] || fail "Ann's desktop is ${root_rgb:-unknown} after the share, not red"
[ -e "$work/home-Ann/DesktopBeforeShare" ] && fail "Ann's saved desktop state is left after the share"
for name in Ann Bob; do
  echo "== $name"
  cat "$work/$name.out"
  grep -q '^FAILED' "$work/$name.out" && rc=1
done
exit $rc
