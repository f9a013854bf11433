#!/usr/bin/env bash
# The language dialog as a user goes through it: starts the local test servers and a
# meeting run through the launcher under a window manager, opens the main menu, its
# "Language setting", chooses simplified Chinese and answers the tip that the choice
# takes effect at the next start. The run started next shows its login dialog in Chinese:
# it names an access server that never answers, so the dialog stays on the screen.
#
#   tests/meeting/portal/scenarios/run-language.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "$build" language
rc=0
prog=$work/ann
wm=

cleanup() {
  meeting_run_stop "$prog"
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  scenario_end "$repo"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; rc=1; }

openbox >"$work/openbox.log" 2>&1 &
wm=$!
peers_start "$repo" "$bin" "$work/peers" || exit 1

# A visible window of the run whose title matches; its id on stdout.
wait_window() { # title-pattern [seconds]
  local pid w
  pid=$(cat "$prog/run.pid")
  for _ in $(seq 1 $((${2:-60} * 10))); do
    w=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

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
for _ in $(seq 1 600); do
  grep -q "program start successfully" "$(meeting_run_log "$prog")" && break
  sleep 0.1
done
# The main window: the widest visible window of the run.
main=
for _ in $(seq 1 100); do
  main=$(for w in $(xdotool search --all --onlyvisible --pid "$(cat "$prog/run.pid")" --name . 2>/dev/null); do
    xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n "s/^WIDTH=//p" | sed "s/$/ $w/"
  done | sort -n | tail -n1 | cut -d' ' -f2)
  [ -n "$main" ] && break
  sleep 0.1
done
[ -n "$main" ] || { fail "no main window"; exit 1; }

echo "== the main menu's language setting"
xdotool windowactivate --sync "$main" 2>/dev/null
# The main menu button sits at the title bar's left; the menu opens below it with the
# settings group in its first row, the language setting fourth.
click_in "$main" 50 20 || fail "the pointer did not reach the main menu button"
dialog=
for _ in 1 2 3; do
  click_in "$main" 243 100
  dialog=$(wait_window "^Language setting$" 5) && break
  click_in "$main" 50 20
done
[ -n "$dialog" ] || { fail "the language dialog did not open"; import -window root "$work/menu.png"; exit 1; }
import -window root "$work/dialog.png" 2>/dev/null
# The first entry is simplified Chinese; keys choose it as a user's would.
xdotool windowactivate --sync "$dialog" 2>/dev/null
click_in "$dialog" 200 62 && sleep 0.3 && xdotool key Home Return
sleep 0.3
xdotool search --all --onlyvisible --pid "$(cat "$prog/run.pid")" --name "^Language setting$" >/dev/null &&
  click_in "$dialog" 88 94 # OK
sleep 1
import -window root "$work/tip.png" 2>/dev/null
# The tip that the choice takes effect at the next start is answered as a user would.
xdotool key Return
grep -q '^Language=zh_CN' "$prog/UserCfg.ini" || fail "the choice was not stored (UserCfg.ini: $(grep -i language "$prog/UserCfg.ini"))"

echo "== the next start"
meeting_run_stop "$prog"
meeting_run_start "$bin" "$prog" 241 Ann "1:127.0.0.1:9:9" 4395
if login=$(wait_window "^正在登录会议$" 60); then
  import -window root "$work/login.png" 2>/dev/null
  echo "the login dialog is titled \"$(xdotool getwindowname "$login")\""
else
  fail "the login dialog of the next start is not Chinese"
  import -window root "$work/login.png" 2>/dev/null
fi

meeting_run_crashed "$work" && rc=1
exit $rc
