#!/bin/bash
# The board sandbox driven as a new user would, through XTest under its own X server: a
# pencil stroke, an arrow, a text, a named filled rectangle, an ellipse and a picture over
# a PDF page from the conversion library, then an undo and a redo. The echo page rebuilds
# every element from its element record; both pages' pictures are kept with ZT_KEEP_DIR=1.
set -u
repo=$(cd "$(dirname "$0")/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" board-sandbox
run=$work/sandbox

cleanup() {
  [ -f "$run/run.pid" ] && kill "$(cat "$run/run.pid")" 2>/dev/null
  meeting_run_xvfb_stop "$work"
}
# A step that failed leaves the sandbox's log on standard error and ends the script.
stop() { fail "$*"; cat "$(meeting_run_log "$run")" >&2; exit 1; }

DISPLAY=$(meeting_run_xvfb "$work" 1600x900) || stop "no X server"
export DISPLAY
mkdir -p "$run/log" "$work/folder"

# A one-page document and a picture to insert.
cat >"$work/doc.ps" <<'PS'
%!PS
<< /PageSize [595 842] >> setpagedevice
0.85 0.92 1 setrgbcolor 40 40 515 762 rectfill
0 0 0.5 setrgbcolor /Helvetica findfont 48 scalefont setfont 80 700 moveto (Background page) show
showpage
PS
ps2pdf "$work/doc.ps" "$work/doc.pdf" || stop "no PDF"
convert -size 120x80 gradient:orange-purple "$work/picture.png" || stop "no picture"

"$bin/zt_board_sandbox" --echo --picture "$work/picture.png" --background "$work/doc.pdf" \
  --folder "$work/folder" --shot "$work/shot.png" >"$(meeting_run_log "$run")" 2>&1 &
echo $! >"$run/run.pid"
meeting_run_wait_log "$run" "sandbox: shown" 60 || stop "the sandbox did not show"
meeting_run_wait_log "$run" "sandbox: background shown" 120 || stop "no background page"
read -r px py <<<"$(meeting_run_place "$run" page page)"

count() { grep -acE "$1" "$(meeting_run_log "$run")"; }
# Chooses a tool until the sandbox says it is current.
tool() { meeting_run_click_place_until "$run" place "$1" "sandbox: tool $2\$" || stop "tool $1"; }
# A drag on the page from (x1, y1) to (x2, y2), page coordinates, in small steps.
drag() {
  local i
  xdotool mousemove $((px + $1)) $((py + $2)) && sleep 0.2
  xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((px + $1 + ($3 - $1) * i / 8)) $((py + $2 + ($4 - $2) * i / 8))
    sleep 0.05
  done
  xdotool mouseup 1
}
expect() { meeting_run_wait_log "$run" "$1" 20 || stop "no \"$1\""; }
tool tb_handPen 2
drag 60 260 200 330
expect "sandbox: add 1-[0-9]+ kind 4$"
tool tb_lineArrow 5
drag 260 260 420 200
expect "sandbox: add 1-[0-9]+ kind 7$"
tool tb_text 7
meeting_run_click $((px + 80)) $((py + 120))
sleep 0.5
xdotool type --delay 40 "Hello board"
meeting_run_click $((px + 520)) $((py + 450))
expect "sandbox: add 1-[0-9]+ kind 9$"
tool tb_rect2 10
drag 300 320 480 420
expect "sandbox: add 1-[0-9]+ kind 10$"
meeting_run_click $((px + 390)) $((py + 370))
xdotool click --repeat 2 --delay 80 1
sleep 0.5
xdotool type --delay 40 "Plan"
meeting_run_click $((px + 520)) $((py + 450))
expect "sandbox: modify 1-[0-9]+ kind 10$"
tool tb_elli 15
drag 380 60 520 160
expect "sandbox: add 1-[0-9]+ kind 15$"
meeting_run_click_place_until "$run" place tb_addPic "sandbox: add 1-[0-9]+ kind 16$" || stop "no picture"
meeting_run_click_place_until "$run" place wb_undo "sandbox: delete 1-[0-9]+ kind 16$" || stop "no undo"
meeting_run_click_place_until "$run" place wb_redo "sandbox: add 1-[0-9]+ kind 16$" || stop "no redo"
[ "$(count "kind 16$")" -eq 3 ] || stop "the picture was not added, taken away and put back once each"
sleep 1
kill -USR1 "$(cat "$run/run.pid")"
expect "sandbox: shot written"
kill "$(cat "$run/run.pid")"
[ "${ZT_KEEP_DIR:-0}" = 1 ] && echo "screenshot: $work/shot.png"
echo "board sandbox: every element drawn, undone and redone; the echo page followed"
