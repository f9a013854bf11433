#!/usr/bin/env bash
# The language dialog as a user goes through it: starts the local test servers and a
# meeting run through the launcher under a window manager with a fresh settings folder,
# opens the main menu, its "Language setting", and presses OK at once: the run keeps
# English, stored, without a tip. Then it opens the dialog again, chooses simplified
# Chinese and answers the tip that the choice takes effect at the next start. The run
# started next shows its login dialog in Chinese: it names an access server that never
# answers, so the dialog stays on the screen.
#
#   tests/meeting/portal/scenarios/run-language.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" language
prog=$work/ann
wm_pid=

cleanup() {
  meeting_run_stop "$prog"
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
}

meeting_run_openbox "$work/openbox.log" || { echo "openbox did not start" >&2; exit 1; }
peers_start "$repo" "$bin" "$work/peers" || exit 1

# Clicks at (x, y) inside a window, once the pointer is there.
click_in() { # window x y
  local X=0 Y=0
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(X|Y)=')"
  meeting_run_click $((X + $2)) $((Y + $3))
}

mkdir -p "$prog"
# The member was advised on audio devices before: the advice's settings dialog stays shut.
printf '[CFG]\nmeetingmicsugg=1\n' >"$prog/UserCfg.ini"
meeting_run_start "$bin" "$prog" 241 Ann "$ACSSVR" 4395
meeting_run_wait_login "$prog" 90 || { fail "Ann's run did not log in"; exit 1; }
meeting_run_wait_log "$prog" "program start successfully" 60 || { fail "Ann's main window did not start"; exit 1; }
main=$(meeting_run_window "$prog") || { fail "no main window"; exit 1; }

# Opens the main menu's language setting: its window id in dialog.
open_language_dialog() {
  xdotool windowactivate --sync "$main" 2>/dev/null
  # The main menu button sits at the title bar's left; the menu opens below it with the
  # settings group in its first row, the language setting fourth.
  click_in "$main" 50 20 || fail "the pointer did not reach the main menu button"
  dialog=
  for _ in 1 2 3; do
    click_in "$main" 243 100
    dialog=$(meeting_run_wait_window "$prog" "^Language setting$" 5) && break
    click_in "$main" 50 20
  done
  [ -n "$dialog" ] || { fail "the language dialog did not open"; import -window root "$work/menu.png"; exit 1; }
}

# Presses the dialog's OK until the dialog is gone; a click that came too early is repeated.
press_ok() {
  for _ in 1 2 3 4 5 6; do
    meeting_run_wait_window "$prog" "^Language setting$" 1 >/dev/null || return 0
    click_in "$dialog" 88 94
    for _ in $(seq 1 50); do grep -q "^Language=$1" "$prog/UserCfg.ini" && return 0; sleep 0.1; done
  done
}

echo "== OK in the language dialog of a fresh settings folder"
grep -qi '^Language=' "$prog/UserCfg.ini" && fail "the settings folder is not fresh"
open_language_dialog
import -window root "$work/dialog-fresh.png" 2>/dev/null
press_ok en_US
grep -q '^Language=en_US' "$prog/UserCfg.ini" ||
  fail "OK did not keep English (UserCfg.ini: $(grep -i language "$prog/UserCfg.ini"))"
# Keeping the language changes nothing: no tip that a change takes effect comes.
if tip=$(meeting_run_wait_window "$prog" "^(Tip|提醒)$" 3); then
  import -window root "$work/tip-fresh.png" 2>/dev/null
  fail "keeping the language brought up the tip \"$(xdotool getwindowname "$tip")\""
  xdotool windowactivate --sync "$tip" key Return 2>/dev/null
fi

echo "== the main menu's language setting"
open_language_dialog
import -window root "$work/dialog.png" 2>/dev/null
# The first entry is simplified Chinese; keys choose it in the opened list as a user's
# would. The list is open while the run shows one window more than before the click.
xdotool windowactivate --sync "$dialog" 2>/dev/null
before=$(meeting_run_windows "$prog")
chosen=0
for _ in 1 2 3; do
  click_in "$dialog" 200 62
  meeting_run_windows "$prog" $((before + 1)) || continue
  xdotool key Home Return
  meeting_run_windows "$prog" "$before" && { chosen=1; break; }
done
[ "$chosen" = 1 ] || fail "the language list did not open and close"
# "OK" stores the choice.
press_ok zh_CN
grep -q '^Language=zh_CN' "$prog/UserCfg.ini" || fail "the choice was not stored (UserCfg.ini: $(grep -i language "$prog/UserCfg.ini"))"
# The tip that the choice takes effect at the next start is answered as a user would.
if tip=$(meeting_run_box "$prog" 30); then
  import -window root "$work/tip.png" 2>/dev/null
  for _ in 1 2 3 4 5 6; do
    xdotool windowactivate --sync "$tip" 2>/dev/null
    xdotool key Return
    for _ in $(seq 1 50); do
      grep -qx "$tip" < <(xdotool search --all --onlyvisible --pid "$(cat "$prog/run.pid")" 2>/dev/null) || break 2
      sleep 0.1
    done
  done
else
  fail "no tip that the choice takes effect at the next start"
fi

echo "== the next start"
meeting_run_stop "$prog"
meeting_run_start "$bin" "$prog" 241 Ann "1:127.0.0.1:9:9" 4395
if login=$(meeting_run_wait_window "$prog" "^正在登录会议$" 60); then
  import -window root "$work/login.png" 2>/dev/null
  echo "the login dialog is titled \"$(xdotool getwindowname "$login")\""
else
  fail "the login dialog of the next start is not Chinese"
  import -window root "$work/login.png" 2>/dev/null
fi

exit $rc
