#!/usr/bin/env bash
# The help on the presenter's pointer as a viewer meets it under a window manager (openbox
# on each display, no compositor): the local test servers and two meeting runs through the
# launcher, "Ann" (host and presenter) and "Bob". Ann creates a whiteboard, Bob opens it,
# Ann marks it with three strokes. Checks:
#   - Bob's help on Ann's pointer (kind 29) shows, and its window is not black on the
#     screen (fewer than 5 % of its pixels nearly black);
#   - it is made once for the marking, not once per stroke.
# Screenshots stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/whiteboard/scenarios/run-launcher-pointer-help.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
. "$here/board-runs.sh"
scenario_begin "$repo" "${1:-}" pointerhelp
meet=4950
scenario_need openbox xdotool import convert

wm_pids=()
cleanup() { for pid in "${wm_pids[@]}"; do kill "$pid" 2>/dev/null; done; }

scenario_displays 1600x900 ann bob
for name in ann bob; do
  display_var=display_$name
  DISPLAY=${!display_var} meeting_run_openbox "$work/openbox-$name.log" || { echo "openbox did not start" >&2; exit 1; }
  wm_pids+=("$wm_pid")
done
scenario_peers "$here/launched-boards-server.scenario"
scenario_runs ann:101 bob:102
bob_log=$(meeting_run_log "$work/bob")
help_made='PopInfo: distinctShow\(29\), newDlg'

# A window's place on DISPLAY as "WIDTHxHEIGHT+X+Y"; nothing when it is gone.
window_place() { # display window
  local X Y WIDTH HEIGHT
  eval "$(DISPLAY=$1 xdotool getwindowgeometry --shell "$2" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  [ -n "${WIDTH:-}" ] && echo "${WIDTH}x${HEIGHT}+$X+$Y"
}
# The share of nearly black pixels of that place on the screen of DISPLAY, in percent.
black_share() { # display place
  DISPLAY=$1 import -window root png:- 2>/dev/null |
    convert - -crop "$2" -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' 'NR > 1 { all++; if ($3 + $4 + $5 < 90) black++ } END { print all ? int(black * 100 / all) : 100 }'
}
# Bob's visible windows, a line each: the id and its place ("gone" when it closed meanwhile).
bob_windows() {
  local w
  for w in $(DISPLAY=$display_bob xdotool search --all --onlyvisible --pid "$(cat "$work/bob/run.pid")" '' 2>/dev/null); do
    echo "$w $(window_place "$display_bob" "$w" || echo gone)"
  done
}
# Those of a help bubble's size (at least 242x132, narrower than 500 pixels; a tooltip is
# far lower): their ids.
bob_bubbles() {
  local w p W H
  while read -r w p; do
    [ "$p" = gone ] && continue
    W=${p%%x*} H=${p#*x} H=${H%%+*}
    [ "$W" -ge 242 ] && [ "$W" -lt 500 ] && [ "$H" -ge 132 ] && echo "$w"
  done < <(bob_windows)
  return 0
}

steps() {
  local p ax ay i before bubble bubbles share place measured
  DISPLAY=$display_ann meeting_run_click_place_until "$work/ann" "Whiteboard page" titleTab \
    'Whiteboard page: "newBtn" at' || { fail "Ann's whiteboard page did not open"; return; }
  DISPLAY=$display_ann meeting_run_click_place_until "$work/ann" "Whiteboard page" newBtn \
    'create whiteboard "Ann-Whitboard1"' || { fail "Ann's \"New\" button created no whiteboard"; return; }
  open_board ann "$display_ann" Ann-Whitboard1 || { scenario_shots no-board; fail "Ann's board did not open"; return; }
  meeting_run_wait_log "$work/bob" 'board [0-9]+-[0-9]+ page 0 holds 0 elements|"Ann" create the whiteboard' 60 ||
    fail "Bob was not told of Ann's board"
  open_board bob "$display_bob" Ann-Whitboard1 || { scenario_shots bob-no-board; fail "Bob's board did not open"; return; }

  p=$(meeting_run_place "$work/ann" Board page)
  read -r ax ay <<<"$p"
  for i in 1 2 3; do
    before=$(count ann 'addElement')
    drag "$display_ann" $((ax - 150)) $((ay - 60 + 40 * i)) $((ax + 150)) $((ay - 60 + 40 * i))
    more ann 'addElement' "$before" 30 || { fail "Ann's stroke $i sent nothing"; return; }
    if [ "$i" = 1 ]; then
      more bob "$help_made" 0 30 || { scenario_shots no-help; fail "Bob got no help on Ann's pointer"; return; }
      bubbles=
      for _ in $(seq 1 50); do bubbles=$(bob_bubbles) && [ -n "$bubbles" ] && break; sleep 0.1; done
      [ -n "$bubbles" ] || { fail "no help bubble window on Bob's screen"; return; }
      sleep 0.5
      scenario_shots help
      # Every bubble on Bob's screen is measured (another help, such as the microphone's,
      # may show beside the pointer's). A bubble's place is read before the screen and
      # again after it: one that moved or closed meanwhile is not what the screen shows
      # there, and the bubbles are looked for again (given the same time to show).
      measured=0
      for _ in 1 2 3; do
        for bubble in $bubbles; do
          place=$(window_place "$display_bob" "$bubble") || continue
          share=$(black_share "$display_bob" "$place")
          [ "$(window_place "$display_bob" "$bubble")" = "$place" ] || continue
          measured=$((measured + 1))
          echo "Bob's help bubble ($place): $share % nearly black"
          [ "$share" -lt 5 ] || fail "Bob's help bubble shows black ($share % of it)"
        done
        [ "$measured" -gt 0 ] && break
        bubbles=$(bob_bubbles)
        sleep 0.5
      done
      [ "$measured" -gt 0 ] ||
        fail "no help bubble stayed on Bob's screen while it was measured (Bob's windows: $(bob_windows | tr '\n' ';'))"
    fi
  done
  meeting_run_wait_log "$work/bob" 'page 0 shows element [0-9]+-[0-9]+ of ' 60 || fail "Bob's board took no stroke"
  sleep 1
  [ "$(count bob "$help_made")" = 1 ] ||
    fail "Bob's help on the pointer was made $(count bob "$help_made") times for one marking"
}
steps

boards_finish ann bob
