# What the launched board scripts share, for scripts that source it after
# tests/peers/meeting-run.sh.
#   count RUN PATTERN     how many lines of the log of RUN (its folder WORK/RUN) match the
#       extended regular expression PATTERN
#   more RUN PATTERN BEFORE [SECONDS]   0 once that log has more than BEFORE such lines
#       (within SECONDS, 60); 1 when not
#   drag DISPLAY X1 Y1 X2 Y2   drags the pointer of DISPLAY with button 1 down
#   open_board RUN DISPLAY TITLE   opens RUN's whiteboard page and its board TITLE
#   on RUN COMMAND...     COMMAND with DISPLAY set to RUN's display (display_RUN)
#   click_until RUN WHAT NAME PATTERN   meeting_run_click_place_until for RUN on its display
#   colour_pixels RUN COLOUR FUZZ   how many pixels of RUN's screen are COLOUR, give or take
#       FUZZ (a percentage, "10%")
#   boards_finish RUN...   the end of such a script: fails when the log of a RUN (its folder
#       WORK/RUN) says that the board module is unavailable, then exits with rc (a run's
#       crash is looked for once the runs have stopped, by scenario_begin's end)
boards_finish() {
  local run
  for run in "$@"; do
    grep -aq "board module unavailable" "$(meeting_run_log "$work/$run")" &&
      fail "$run's log says the board module is unavailable"
    # The boards' pictures and pages are the meeting's, no other local user's.
    meeting_run_private_files "$work/$run" || fail "$run's board files are open to other users"
  done
  exit $rc
}

on() { # run command...
  local run=$1
  shift
  local d="display_$run"
  DISPLAY=${!d} "$@"
}
click_until() { on "$1" meeting_run_click_place_until "$work/$1" "$2" "$3" "$4"; }
colour_pixels() { # run colour fuzz
  on "$1" import -window root png:- 2>/dev/null |
    convert - -alpha off -fuzz "$3" -fill black +opaque "$2" -fill white -opaque "$2" \
      -format '%[fx:int(mean*w*h)]' info: 2>/dev/null
}

count() { grep -acE "$2" "$(meeting_run_log "$work/$1")"; }

more() { # run pattern before [seconds]
  for _ in $(seq 1 $((${4:-60} * 10))); do
    [ "$(count "$1" "$2")" -gt "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

# Drags the pointer of DISPLAY from (x1, y1) to (x2, y2) in small steps with button 1 down.
drag() { # display x1 y1 x2 y2
  local d=$1 i
  DISPLAY=$d xdotool mousemove "$2" "$3"
  for _ in $(seq 1 100); do
    [ "$(DISPLAY=$d xdotool getmouselocation | sed -E 's/^x:([0-9-]+) y:([0-9-]+).*/\1 \2/')" = "$2 $3" ] && break
    sleep 0.05
  done
  DISPLAY=$d xdotool mousedown 1
  for i in $(seq 1 12); do
    DISPLAY=$d xdotool mousemove $(($2 + ($4 - $2) * i / 12)) $(($3 + ($5 - $3) * i / 12))
    sleep 0.03
  done
  DISPLAY=$d xdotool mouseup 1
}

# Opens RUN's whiteboard page and its board TITLE (unless it shows already): the log then
# places the board's page.
open_board() { # run display title
  local p _
  if [ "$(count "$1" 'Whiteboard page: "newBtn" at')" -eq 0 ]; then
    DISPLAY=$2 meeting_run_click_place_until "$work/$1" "Whiteboard page" titleTab 'Whiteboard page: "newBtn" at' ||
      return 1
  fi
  p=$(meeting_run_place_wait "$work/$1" "Whiteboard page" "$3" 60) || return 1
  for _ in 1 2 3 4 5 6; do
    [ "$(count "$1" 'Board: "page" at')" -gt 0 ] && return 0
    DISPLAY=$2 meeting_run_click ${p% *} ${p#* }
    meeting_run_wait_log "$work/$1" 'Board: "page" at' 5 && return 0
    p=$(meeting_run_place "$work/$1" "Whiteboard page" "$3")
  done
  return 1
}
