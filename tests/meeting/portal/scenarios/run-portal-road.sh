#!/usr/bin/env bash
# The road a newcomer takes: the launcher started without arguments under a window
# manager opens the login window; its Advanced Settings get the local portal as the
# server (the trust question answered yes) and a proxy that demands a login, with that
# login (Debian's tinyproxy); the user logs in, sees the meeting list and enters a meeting. The update run
# then fetches the meeting's parameters from the chosen server through the proxy, and
# the meeting run logs in to the local test servers. Screenshots of each step land in
# the work folder's shots/.
#
#   tests/meeting/portal/scenarios/run-portal-road.sh [build dir]
#   ZT_PORTAL_LANGUAGE=zh_CN runs it under the locale zh_CN.UTF-8 (default en_US.UTF-8):
#   nothing stores a language, so the locale alone picks the windows' texts.
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
language=${ZT_PORTAL_LANGUAGE:-en_US}
scenario_begin "$repo" "${1:-}" "portal-road-$language"
scenario_need xdotool import
prog=$work/program
wm_pid=
box_centre=

cleanup() {
  local run
  run=$(pgrep -f -- "^$prog/ZENTORMeeting -ldtype=Parley.dll -start" | head -1)
  if [ -n "$run" ]; then
    (cd "$prog" && ZENTOR_PROGRAM_DIR=$prog/ ZENTOR_INSTANCE_BLOCK=zt-road-$$ ./ZENTORMeeting -ldtype=Parley.dll -stop) \
      >/dev/null 2>&1
    for _ in $(seq 1 100); do kill -0 "$run" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$run" 2>/dev/null
  fi
  [ -f "$prog/run.pid" ] && kill "$(cat "$prog/run.pid")" 2>/dev/null
  "$repo/tests/peers/tinyproxy.sh" stop "$work/proxy"
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  instance_block_remove "zt-road-$$"
}

shot() { import -window root "$work/shots/$1.png" 2>/dev/null; }

# The latest place the run's log gave for WHAT's NAME that lies inside one of the run's
# visible windows: a place logged while the window manager was still placing a window
# can lie outside it. Empty when none does.
place_inside() { # what name
  local pid x y w X Y WIDTH HEIGHT
  pid=$(cat "$prog/run.pid")
  while read -r x y; do
    for w in $(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
      if [ "$x" -ge "$X" ] && [ "$x" -lt $((X + WIDTH)) ] && [ "$y" -ge "$Y" ] && [ "$y" -lt $((Y + HEIGHT)) ]; then
        echo "$x $y"
        return 0
      fi
    done
  done < <(grep -a "$1: \"$2\" at (" "$(meeting_run_log "$prog")" 2>/dev/null |
    sed -E 's/.*at \(([0-9-]+), ([0-9-]+)\).*/\1 \2/' | tac)
  return 1
}

# Clicks the place the run's log gave for WHAT's NAME. When none lies inside a window,
# the windows are moved by a pixel: the moved window logs its places anew.
click_place() { # what name
  local p w pid X Y
  pid=$(cat "$prog/run.pid")
  for attempt in $(seq 1 200); do
    p=$(place_inside "$1" "$2") && break
    if [ $((attempt % 20)) = 0 ]; then
      for w in $(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -E '^(X|Y)=')"
        xdotool windowmove "$w" $((X + 1)) "$Y" 2>/dev/null
      done
    fi
    sleep 0.1
  done
  if [ -z "$p" ]; then
    fail "no place logged for $1 \"$2\" inside the run's windows"
    run_layout "$1" "$2" >&2
    return 1
  fi
  # shellcheck disable=SC2086
  meeting_run_click $p
}

# What a failed look for WHAT's NAME saw: the places logged for it and the run's windows.
run_layout() { # what name
  local w
  echo "logged places of $1 \"$2\":"
  grep -a "$1: \"$2\" at (" "$(meeting_run_log "$prog")" 2>/dev/null | tail -n 5
  echo "the run's visible windows:"
  for w in $(xdotool search --all --onlyvisible --pid "$(cat "$prog/run.pid")" 2>/dev/null); do
    echo "$w \"$(xdotool getwindowname "$w" 2>/dev/null)\" $(xdotool getwindowgeometry --shell "$w" 2>/dev/null |
      grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' ')"
  done
}

# Replaces the text of the field at WHAT's NAME with TEXT.
type_into() { # what name text
  click_place "$1" "$2" || return 1
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 -- "$3"
}

# The run's visible windows, one id a line.
run_windows() { xdotool search --all --onlyvisible --pid "$(cat "$prog/run.pid")" 2>/dev/null | sort; }

# Waits for a window of the run that is not among BEFORE (a box), takes its screenshot as
# NAME and answers it with KEYS until it is gone; 1 when none came or it stayed. KEYS go
# again only to a box still there, 20 s after the last: a busy program may take that long
# to close it, and keys pressed after it closed would reach the window below.
answer_box() { # name before keys...
  local name=$1 before=$2 box=
  shift 2
  for _ in $(seq 1 600); do
    box=$(comm -13 <(echo "$before") <(run_windows) | head -n1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || return 1
  sleep 0.3
  shot "$name"
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$box" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  box_centre="$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
  for _ in 1 2 3; do
    grep -qx "$box" < <(run_windows) || return 0
    xdotool windowactivate --sync "$box" 2>/dev/null && grep -qx "$box" < <(run_windows) && xdotool key "$@"
    for _ in $(seq 1 200); do
      grep -qx "$box" < <(run_windows) || return 0
      sleep 0.1
    done
  done
  return 1
}

# The number of lines in the run's log: where the answer to what comes next is looked for.
log_lines() { wc -l <"$(meeting_run_log "$prog")" 2>/dev/null || echo 0; }

# Waits up to SECONDS for a line after line FROM of the run's log that matches PATTERN
# (awk) and prints it: the outcome that came first; 1 when none came.
logged_after() { # from pattern seconds
  local n
  n=$(meeting_run_wait_log_after "$prog" "$1" "$2" "$3") || return 1
  sed -n "${n}p" "$(meeting_run_log "$prog")"
}

# Clicks WHAT's NAME, which sends the portal the request PATH, and waits up to SECONDS for
# the answer, a line matching ANSWER after the click: prints it; 1 when none came. A click
# that sent nothing within 20 s (the log says "httpCmd buffered" while no server is chosen)
# missed the button and is repeated, up to three clicks; a late first click's request is
# then one more of the same (a refresh; a start, which the busy list ignores).
click_request() { # what name path answer seconds
  local from
  from=$(log_lines)
  for _ in 1 2 3; do
    click_place "$1" "$2" || return 1
    meeting_run_wait_log_after "$prog" "$from" "httpCmd buffered|cmdType:$3," 20 >/dev/null && break
  done
  logged_after "$from" "$4" "$5"
}

meeting_run_openbox "$work/openbox.log" || { echo "openbox did not start" >&2; exit 1; }
# The commands docs/login-window.md gives for the local test servers, run as written (in
# this test's folder instead of /tmp): the servers, the staged installation, the launcher.
mapfile -t documented < <(awk '/^Against the local test servers/ { found = 1; next }
  found && /^    / { sub(/^    /, ""); sub(/ +#.*$/, ""); print; block = 1; next }
  found && block { exit }' "$repo/docs/login-window.md")
[ ${#documented[@]} = 3 ] || { fail "docs/login-window.md gives ${#documented[@]} commands, not 3"; exit 1; }
for i in 0 1 2; do documented[$i]=${documented[$i]//\/tmp\//$work/}; done
echo "documented: ${documented[*]}"
export ZT_PEERS_BIN=$bin ZT_STAGE_BIN=$bin ZT_PEERS_WATCH_PID=$$
(cd "$repo" && eval "${documented[0]}") >"$work/peers.out" 2>&1 || { fail "${documented[0]}: $(tail -3 "$work/peers.out")"; exit 1; }
PORTAL_URL=$(peers_env "$work/peers" PORTAL_URL)
portal_port=$(peers_env "$work/peers" PORTAL_PORT)

# The proxy between the program and every web server, demanding a login: Debian's
# tinyproxy, as users run it.
"$repo/tests/peers/tinyproxy.sh" start "$work/proxy" alice 's3cr3t' || { fail "the proxy did not start"; exit 1; }
proxy_port=$(sed -n 's/^TINYPROXY_PORT=//p' "$work/proxy/tinyproxy.env")

# The installation, staged as the documentation says; no setting a user would not write.
(cd "$repo" && eval "${documented[1]}") >"$work/stage.out" 2>&1 || { fail "${documented[1]}: $(tail -3 "$work/stage.out")"; exit 1; }
cat "$work/stage.out"
grep -q "cd $prog && ./ZENTORMeeting" "$work/stage.out" || fail "staging did not say how to open the login window"

echo "== the launcher started without arguments"
# The browser: a stand-in that notes the address it is handed.
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$work/opened.txt" >"$work/opener.sh"
chmod 700 "$work/opener.sh"
export XDG_DATA_HOME=$work/xdg/data XDG_CONFIG_HOME=$work/xdg/config XDG_RUNTIME_DIR=$work/xdg/run
export ZENTOR_URL_OPENER=$work/opener.sh
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
export ZENTOR_INSTANCE_BLOCK=zt-road-$$
# "cd DIR && ./ZENTORMeeting", with the launcher in the place of the shell, so that its
# process id is the one noted.
# The user's locale, as a desktop session sets it, for the program and what it starts (the
# test's own tools keep theirs).
(
  unset LC_ALL LC_MESSAGES LANGUAGE
  export LANG=$language.UTF-8
  eval "${documented[2]%%&&*}" && eval "exec ${documented[2]#*&& }"
) >"$work/manager.out" 2>&1 &
echo $! >"$prog/run.pid"
login_window=$(meeting_run_wait_window "$prog" "management|管理" 60) || { fail "no login window"; exit 1; }
meeting_run_place_wait "$prog" "Login page" "Login" 30 >/dev/null
shot 1-login

echo "== Advanced Settings: the server and the proxy"
click_place "Login page" "Advanced Settings"
meeting_run_wait_window "$prog" "Advanced Settings|高级设置" 30 >/dev/null || { fail "Advanced Settings did not open"; exit 1; }
meeting_run_place_wait "$prog" "Advanced Settings" "tab 0" 30 >/dev/null
shot 2-settings-management
click_place "Advanced Settings" "tab 0"
type_into "Advanced Settings" "server" "$PORTAL_URL"
# The proxy kind: the list's third entry.
click_place "Advanced Settings" "proxy type"
xdotool key Down Down Return
meeting_run_place_wait "$prog" "Advanced Settings" "address" 30 >/dev/null
type_into "Advanced Settings" "address" "127.0.0.1"
type_into "Advanced Settings" "port" "$proxy_port"
type_into "Advanced Settings" "user" "alice"
type_into "Advanced Settings" "password" "wrong"
shot 3-settings-network
before=$(run_windows)
click_place "Advanced Settings" "OK"
# The question that makes the chosen server a trusted one: "Yes" is left of "No", which
# has the focus.
answer_box 4-trust-question "$before" shift+Tab space || fail "no question before the server was trusted"
meeting_run_wait_log "$prog" "servers trusted" 60 || fail "the server was not trusted"
grep -q "^TrustedServers=http://127.0.0.1$" "$prog/UserCfg.ini" || fail "TrustedServers: $(grep Trusted "$prog/UserCfg.ini")"
meeting_run_windows "$prog" 1 30 || fail "Advanced Settings did not close"

echo "== a wrong proxy password: the login box names the proxy"
named="The proxy 127.0.0.1:$proxy_port requires authentication. Enter its user name and password in Advanced Settings."
refused=0
for _ in 1 2 3; do
  type_into "Login page" "account" "alice"
  type_into "Login page" "password" "secret"
  before=$(run_windows)
  from=$(log_lines)
  click_place "Login page" "Login"
  # The box that refuses the login (the proxy's refusal, or an empty field's); a login
  # that passed ends the wait too.
  answer=$(logged_after "$from" 'Message box: "Ok" at|login success, meetListSize:' 120) || break
  [[ $answer == *"Message box"* ]] || break
  answer_box 5-login-proxy-refused "$before" space
  if [ "$language" = en_US ]; then
    grep -qF "slot_loginFailed. (Login failed! ($named))" "$(meeting_run_log "$prog")" && { refused=1; break; }
  else
    grep -qF "127.0.0.1:$proxy_port" < <(grep -a "slot_loginFailed. (" "$(meeting_run_log "$prog")") && { refused=1; break; }
  fi
done
[ $refused = 1 ] || fail "the login box did not name the proxy: $(grep -a 'slot_loginFailed' "$(meeting_run_log "$prog")" | tail -1)"

echo "== Advanced Settings: the right proxy password"
click_place "Login page" "Advanced Settings"
meeting_run_wait_window "$prog" "Advanced Settings|高级设置" 30 >/dev/null || { fail "Advanced Settings did not open"; exit 1; }
meeting_run_place_wait "$prog" "Advanced Settings" "tab 0" 30 >/dev/null
click_place "Advanced Settings" "tab 0"
meeting_run_place_wait "$prog" "Advanced Settings" "password" 30 >/dev/null
# A proxy port where nothing listens: the test's connection to it names the proxy, its
# port and the error, within the connection test's 10 s.
closed=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
type_into "Advanced Settings" "port" "$closed"
before=$(run_windows)
click_place "Advanced Settings" "Proxy test"
started=$(date +%s%N)
unreachable="The proxy 127\\.0\\.0\\.1:$closed cannot be reached: the connection was refused \\(error 10061\\)\\."
# In another language the box's text is translated: the test's own log line names the error.
[ "$language" = en_US ] || unreachable="ProxyTest failed! \\(err:10061\\)"
meeting_run_wait_log "$prog" "$unreachable" 60 || fail "the proxy test did not name the unreachable proxy: $(grep -a 'ProxyTest' "$(meeting_run_log "$prog")" | tail -2)"
elapsed=$((($(date +%s%N) - started) / 1000000))
[ "$elapsed" -le 10000 ] || fail "the unreachable proxy was named after $elapsed ms"
answer_box 5-proxy-unreachable "$before" space || fail "the proxy test showed no box for the unreachable proxy"
type_into "Advanced Settings" "port" "$proxy_port"
type_into "Advanced Settings" "password" "s3cr3t"
before=$(run_windows)
click_place "Advanced Settings" "Proxy test"
answer_box 5-proxy-test "$before" space || fail "the proxy test said nothing"
# The box opens over the dialog that asked, not at the screen's corner.
settings=$(meeting_run_wait_window "$prog" "Advanced Settings|高级设置" 5)
eval "$(xdotool getwindowgeometry --shell "$settings" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
read -r bx by <<<"$box_centre"
[ "$bx" -ge "$X" ] && [ "$bx" -lt $((X + WIDTH)) ] && [ "$by" -ge "$Y" ] && [ "$by" -lt $((Y + HEIGHT)) ] ||
  fail "the proxy test's box opened at ($bx, $by), outside the dialog ($X, $Y, ${WIDTH}x$HEIGHT)"
grep -q "ProxyTest success!" "$(meeting_run_log "$prog")" || fail "the proxy test did not pass"
click_place "Advanced Settings" "OK"
meeting_run_windows "$prog" 1 30 || fail "Advanced Settings did not close"

echo "== the login and the meeting list"
# A key that reached no field leaves one empty: the box that says so is answered and the
# step is repeated.
logged=0
for _ in 1 2 3; do
  type_into "Login page" "account" "alice"
  type_into "Login page" "password" "secret"
  shot 6-login-typed
  before=$(run_windows)
  from=$(log_lines)
  click_place "Login page" "Login"
  # The portal's answer or the box that refuses the login, whichever the log shows first.
  answer=$(logged_after "$from" 'login success, meetListSize:|Message box: "Ok" at' 120) || break
  [[ $answer == *"login success, meetListSize:1,"* ]] && { logged=1; break; }
  [[ $answer == *"Message box"* ]] || break
  answer_box 6-login-refused "$before" space
done
[ $logged = 1 ] || { fail "the portal login did not succeed"; exit 1; }
meeting_run_place_wait "$prog" "Meeting list" "Enter 4321" 30 >/dev/null || { fail "no meeting in the list"; exit 1; }
sleep 0.5
shot 7-meeting-list

echo "== the account page"
click_place "Meeting list" "Account management"
for _ in $(seq 1 300); do [ -s "$work/opened.txt" ] && break; sleep 0.1; done
page_url=$(head -n1 "$work/opened.txt" 2>/dev/null)
page=${page_url#file://}
case $page_url in
  file:///*) [ -f "$page" ] || fail "the account page $page is not there" ;;
  *) fail "the browser was handed '$page_url', no file URL" ;;
esac
grep -q "action=\"$PORTAL_URL/account_management\"" "$page" 2>/dev/null ||
  fail "the account page does not post to $PORTAL_URL/account_management"

echo "== no proxy login: the meeting list names the proxy"
# proxy_login USER PASSWORD: Advanced Settings from the title bar, the proxy's login changed.
proxy_login() {
  click_place "Login window" "Advanced Settings"
  meeting_run_wait_window "$prog" "Advanced Settings|高级设置" 30 >/dev/null || { fail "Advanced Settings did not open"; return 1; }
  meeting_run_place_wait "$prog" "Advanced Settings" "tab 0" 30 >/dev/null
  click_place "Advanced Settings" "tab 0"
  meeting_run_place_wait "$prog" "Advanced Settings" "user" 30 >/dev/null
  type_into "Advanced Settings" "user" "$1"
  type_into "Advanced Settings" "password" "$2"
  click_place "Advanced Settings" "OK"
  meeting_run_windows "$prog" 1 30 || fail "Advanced Settings did not close"
}
proxy_login "" ""
listed=0
for _ in 1 2 3; do
  answer=$(click_request "Meeting list" "Refresh" /servlet/ClientLogin 'slot_reFreshExe[.] [(]|login success, meetListSize:' 90) || break
  grep -qF "127.0.0.1:$proxy_port" < <(grep -a "slot_reFreshExe. (" "$(meeting_run_log "$prog")") && { listed=1; break; }
done
[ $listed = 1 ] || fail "the list did not name the proxy: $(grep -a 'slot_reFreshExe' "$(meeting_run_log "$prog")" | tail -1)"
if [ "$language" = en_US ]; then
  grep -qF "slot_reFreshExe. (Login failed! ($named))" "$(meeting_run_log "$prog")" ||
    fail "the list's text: $(grep -a 'slot_reFreshExe' "$(meeting_run_log "$prog")" | tail -1)"
fi
sleep 0.5
shot 7-list-proxy-refused
proxy_login alice s3cr3t
logins=$(grep -ac "login success, meetListSize:1" "$(meeting_run_log "$prog")")
for _ in 1 2 3; do
  answer=$(click_request "Meeting list" "Refresh" /servlet/ClientLogin 'slot_reFreshExe[.] [(]|login success, meetListSize:' 90) || break
  [[ $answer == *"login success, meetListSize:1,"* ]] && break
done
[ "$(grep -ac "login success, meetListSize:1" "$(meeting_run_log "$prog")")" -gt "$logins" ] ||
  fail "the list did not come back with the right login"

echo "== entering the meeting"
# The update run's window shows only while it checks the installation: its title is noted
# (and a screenshot taken) when it is caught.
(
  for _ in $(seq 1 600); do
    for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
      name=$(xdotool getwindowname "$w" 2>/dev/null)
      if [[ $name == Preparing* || $name == 准备* ]]; then
        printf '%s\n' "$name" >"$work/update-window.txt"
        shot 8-update-window
        exit 0
      fi
    done
    sleep 0.05
  done
) &
watcher=$!
# A start the portal refused (its box says why) is tried again.
for _ in 1 2 3; do
  answer=$(click_request "Meeting list" "Enter 4321" /servlet/ClientStartMeet 'run selected meeting|slot_startFailed[.]' 90) || break
  [[ $answer == *"run selected meeting:"* ]] && break
done
[[ $answer == *"run selected meeting:"* ]] || fail "the Enter link started nothing${answer:+: $answer}"
if meeting_run_wait_log "$prog" "login success!" 120; then
  sleep 2
  shot 8-meeting
else
  shot 8-no-meeting
  fail "the meeting run did not log in"
  grep -E "untrusted|plain http|failed|Err" "$(meeting_run_log "$prog")" | tail -5 >&2
fi

kill "$watcher" 2>/dev/null
if [ -s "$work/update-window.txt" ]; then
  title=$(cat "$work/update-window.txt")
  echo "update window: $title"
  case $language in
    zh_CN) [[ $title == *准备* ]] || fail "the update window is not Chinese: $title" ;;
    *) LC_ALL=C.UTF-8 grep -qP '[\x{4e00}-\x{9fff}]' <<<"$title" && fail "the update window is Chinese: $title" ;;
  esac
fi

echo "== the language the locale gave"
log=$(meeting_run_log "$prog")
grep -q "curLanguage: $language" "$log" || fail "the meeting library did not follow the locale: $(grep -a curLanguage "$log" | tail -1)"
grep -q "Hauler language: $language" "$log" ||
  fail "the update run did not follow the locale: $(grep -a 'Hauler language' "$log" | tail -1)"
grep -qi '^Language=' "$prog/UserCfg.ini" && fail "a language was stored that no one chose"

echo "== what the proxy and the portal saw"
plog=$work/proxy/tinyproxy.log
echo "proxy: $(grep -c 'Established connection to host' "$plog") requests passed on"
for path in /servlet/ClientLogin /servlet/ClientStartMeet /servlet/getClientAccKey; do
  # A request the proxy let through is followed by its connection to the server.
  grep -A3 "Request (file descriptor [0-9]*): [A-Z]* http://127.0.0.1:$portal_port$path" "$plog" |
    grep -q 'Established connection to host' || fail "$path did not go through the proxy with its login"
done
grep -qi "s3cr3t" "$prog"/log/* && fail "the proxy's password reached a log"

echo "== the runs end"
manager=$(pgrep -f -- "^$prog/ZENTORMeeting -ldtype=Parley.dll -start" | head -1)
(cd "$prog" && ZENTOR_PROGRAM_DIR=$prog/ ZENTOR_INSTANCE_BLOCK=zt-road-$$ ./ZENTORMeeting -ldtype=Parley.dll -stop) \
  >/dev/null 2>&1
for pid in $manager $(cat "$prog/run.pid"); do
  for _ in $(seq 1 900); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
done
[ -n "$page" ] && [ -e "$page" ] && fail "the account page outlived the program"

exit $rc
