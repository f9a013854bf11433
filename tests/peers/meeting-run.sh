# Meeting runs started through the launcher against the local test servers, for scripts
# that source this file (bash). Each run gets a program folder of its own (launcher,
# libraries, settings, "meetinfo", log) and a single-instance block of its own, so that
# several runs of one user can share a meeting.
#
#   meeting_run_start BIN PROG MEMBER_ID NICK ACSSVR MEET [TestCfg lines]
#       copies the launcher and libraries from BIN into PROG, writes "meetinfo" and
#       "TestCfg.ini" (routerIdentity plus the given "key=value" lines of section CFG)
#       and starts "ZENTORMeeting -ldtype=Parley.dll -start" there (the library that
#       MEETING_RUN_LIBRARY names instead when set: Telcon, the telephone console; with
#       "-PHONBK", the address book, when PORTAL_URL is set); the run's sound goes to the
#       devices PULSE_SERVER, PULSE_SINK and PULSE_SOURCE name, when set.
#   meeting_run_stage BIN PROG                a program folder the launcher runs from: the
#       launcher, every library, the printer manager, catalogues and sounds of BIN
#   meeting_run_write_meetinfo PROG MEMBER_ID NICK ACSSVR "MEETING_ID;KEY" [TestCfg lines]
#       PROG's "meetinfo" (mode 0600) and "TestCfg.ini" for the local test servers
#   meeting_run_copy_files BIN PROG           the catalogues and sounds of BIN into PROG
#   meeting_run_wait_login PROG [seconds]    0 once the log holds "login success!"
#   meeting_run_stop PROG                     "-stop", then a kill when it does not end;
#       removes the run's single-instance block
#   instance_block_remove NAME                removes the single-instance block NAME and
#       its mutex, which outlive every process that had them open
#   meeting_run_log PROG                      the run's log file
#   meeting_run_wait_log PROG PATTERN [seconds]  0 once the log has a line matching the
#       extended regular expression PATTERN
#   meeting_run_wait_log_after PROG FROM PATTERN [seconds]
#       waits up to seconds (60) for a line matching PATTERN (awk) after line FROM of the
#       run's log: its line number; 1 when none came
#   meeting_run_window PROG [min width]       the run's widest visible window, at least
#       min width wide (default 1), raised: its id; 1 when it has none
#   meeting_run_wait_window PROG TITLE [seconds]
#       waits for a visible window of the run whose title matches TITLE: its id; 1 when
#       none came within seconds (60) or the run ended
#   meeting_run_windows PROG [COUNT [seconds]]
#       without COUNT: how many visible windows the run has (a menu or an opened list
#       counts as one); with it: 0 once the run has COUNT, 1 when not within seconds (10)
#   meeting_run_box PROG [seconds]            waits for a visible window of the run
#       narrower than 1000 pixels (a message box): its id; 1 when none came
#   meeting_run_term_id BIN PROXY NICK        the member's terminal id in the test control
#       server's member table
#   meeting_run_crashed WORK                  0 when a run in a folder of WORK left a
#       crash dump or a sanitizer report (shown on standard error); scenario_begin's
#       scripts have it run after their runs' stops
#   meeting_run_private_files PROG            0 when the run's private folders (the boards'
#       "tmp/", "Tmp/", "log/") are closed to other users (mode 0700) and no file in them
#       (in "Tmp/" only those directly in it) gives them any permission; else 1, with
#       "ls -l" of what is open on standard error

#   meeting_run_xvfb DIR [WxH]                another X server (ended with the caller's
#       process group or by meeting_run_xvfb_stop DIR): prints its display (":N") and
#       keeps its process id in DIR/xvfb.pid; 1 when none started
#   meeting_run_xvfb_stop DIR
#   meeting_run_openbox LOG                   starts openbox on DISPLAY (its process id in
#       wm_pid, for the caller to end) and waits until it manages the screen, so that
#       the windows mapped next are activated; 1 when it did not come
#   meeting_run_click X Y [BUTTON]            moves the pointer of DISPLAY to (X, Y), waits
#       until it is there and clicks (button 1 unless given); 1 when it never got there
#   meeting_run_pointer_to X Y                moves the pointer of DISPLAY to (X, Y) and waits
#       until it is there; 1 when it never got there
#   meeting_run_click_in RUN X Y [BUTTON]     clicks at (X, Y) of the run's raised main window,
#       once no other process's window lies over that point; 1 when one stays there
#   meeting_run_click_until RUN X Y PATTERN [SECONDS]
#       clicks there until the run's log shows PATTERN within SECONDS (10) of a click, up
#       to six times: a click that came before the page under it was ready is repeated,
#       one that worked is not; 1 when the pattern never came
#   meeting_run_place RUN WHAT NAME           the last place the run's log gave for WHAT's
#       NAME (a line 'WHAT: "NAME" at (x, y)' of its place logger): "x y"; empty when none
#   meeting_run_place_wait RUN WHAT NAME [SECONDS]   waits up to SECONDS (60) for a place
#   meeting_run_click_place_until RUN WHAT NAME PATTERN [top] [answer COMMAND...]
#       clicks WHAT's NAME where the log last placed it until the log holds one more line
#       matching PATTERN than before the first click, within three seconds of a click, up
#       to thirty times; with "top" the pointer first touches the screen's top edge above
#       the place (which brings a full-screen floating bar back) and the place is read
#       again once the bar's last slide line is "Float bar: shown" and the place lies on
#       the screen (5 s at most); a place above the screen is not clicked; with "answer",
#       COMMAND follows each click and answers what the click opened (a key, a dialog's
#       default button): when it fails (nothing came to answer) the click came too early
#       and is repeated at once, else the pattern has ten seconds to come, up to six
#       clicks; 1 when the pattern never came
#   meeting_run_choose_file RUN TITLE PATH    waits up to 30 s for the run's file dialog
#       titled TITLE, types PATH over the name it proposes and takes it; 1 when none came
#   meeting_run_need_display REPO SCRIPT ARGS...
#       without a DISPLAY, runs SCRIPT again under scripts/with-test-env.sh (never returns)
#   peers_start REPO BIN DIR [SCENARIO ["CLIENTS" [OPTION...]]]
#       starts the peers in DIR (they stop when the caller ends): the control server with
#       the SCENARIO file when one is named (else ZT_PEERS_SCENARIO's), a sound server with a speaker and virtual
#       microphone per name in CLIENTS when any, and peers.sh's own OPTIONs (--no-portal);
#       sets ACSSVR, ROUTER_PORT, SCRIPT_PROXY and PORTAL_URL (and PULSE with CLIENTS) from its env
#       file; 1 on failure
#   peers_start_with_sound REPO BIN DIR SCENARIO "CLIENTS"   the same, CLIENTS required
#   peers_env DIR NAME                        prints another value of DIR's env file

#   scenario_begin REPO BUILD NAME
#       the opening of a launched scenario script: runs it again under a display when it
#       has none, sets bin (BUILD/bin, BUILD by default REPO/build/ci), work (a fresh
#       folder zt-NAME-XXXXXX with sync/ and shots/) and rc=0, and ends the script through
#       scenario_end, after the script's own function cleanup when it has one and the
#       stops of its clients, runs and X servers; a crash or sanitizer report of any run
#       then (meeting_run_crashed, after the stops: a run's leak check runs at its end)
#       fails the script
#   scenario_end REPO                         its closing: stops the peers of WORK/peers
#       and removes WORK, or keeps it and says where with ZT_KEEP_DIR=1
#   fail MESSAGE                              says "FAILED: MESSAGE" and sets rc=1
#   scenario_need TOOL...                     ends the script when a TOOL is not installed
#
# The start of a scenario between scenario_begin and its steps (each ends the script with
# a message when what it starts does not come; what it starts is ended by scenario_end):
#   scenario_displays SIZE NAME...            an X server of SIZE per NAME, its display in
#       display_NAME; scenario_shots takes these in this order
#   scenario_peers SCENARIO [CLIENTS [OPTION...]]   peers_start in WORK/peers; the runs
#       named in CLIENTS play and record through their own devices of its sound server
#   scenario_client NAME MEMBER PROGRAM [ARGS...]
#       starts the headless client BIN/PROGRAM for meeting $meet (member MEMBER, named
#       NAME with a capital, home WORK/home-NAME, marks in WORK/sync, output in
#       WORK/NAME.out and .err, without the sound server), its process id in NAME_pid;
#       scenario_waited watches the last one started
#   scenario_client_wait NAME                 waits for it to end: its exit code
#   scenario_runs NAME:MEMBER...              starts a meeting run per NAME in WORK/NAME
#       (home WORK/home-NAME, display display_NAME when set, the microphone suggestion
#       seen, the language ZT_RUN_LANGUAGE names when set (zh_CN: look at a scenario's
#       screenshots in Chinese; its checks of English texts then fail), plus the
#       UserCfg.ini lines of the array cfg_NAME when set, the TestCfg.ini
#       lines of the array run_testcfg when set) in meeting $meet, named NAME with a
#       capital, and waits until each has logged in; the environment of the call
#       reaches the runs, and the NAME=VALUE words of the array env_NAME, when set,
#       reach that run alone (e.g. env_bob=("PATH=$work/opener:$PATH"))
#   scenario_waited MARK [SECONDS]            0 once WORK/sync/MARK exists (within 120 s);
#       1 when the client wrote a "FAILED" line or ended before
#   scenario_shots STAGE                      a screenshot of each display into
#       WORK/shots/NAME-STAGE.png
#   scenario_logged FILE PATTERN [SECONDS]    0 once FILE has a line matching PATTERN (60 s)

scenario_begin() {
  local build
  build=$(cd "${2:-$1/build/ci}" && pwd) || exit 1
  meeting_run_need_display "$1" "$0" "$build"
  bin=$build/bin
  work=$(mktemp -d "${TMPDIR:-/tmp}/zt-$3-XXXXXX")
  mkdir -p "$work/sync" "$work/shots"
  rc=0
  scenario_repo=$1
  trap scenario_exit EXIT
}

scenario_exit() {
  local code=$? name crashed=1
  # The script may end before its cleanup's variables are set.
  set +u
  declare -F cleanup >/dev/null && cleanup
  for name in "${scenario_client_names[@]}"; do scenario_client_stop "$name"; done
  for name in "${scenario_run_names[@]}"; do meeting_run_stop "$work/$name"; done
  for name in "${scenario_display_names[@]}"; do meeting_run_xvfb_stop "$work/x$name"; done
  # Once every run has ended: a sanitizer build's leak check runs at a run's end.
  meeting_run_crashed "$work" && crashed=0
  scenario_end "$scenario_repo"
  [ $crashed = 0 ] && exit 1
  exit "$code"
}

scenario_display_names=()
scenario_client_names=()
scenario_run_names=()
scenario_client_last=

scenario_displays() {
  local size=$1 name display
  shift
  for name in "$@"; do
    scenario_display_names+=("$name")
    display=$(meeting_run_xvfb "$work/x$name" "$size") || { echo "no X server for $name" >&2; exit 1; }
    printf -v "display_$name" '%s' "$display"
  done
}

scenario_peers() {
  peers_start "$scenario_repo" "$bin" "$work/peers" "$@" || exit 1
  scenario_sound_names=" ${2:-} "
}

scenario_client() {
  local name=$1 member=$2 program=$3
  shift 3
  env -u PULSE_SERVER HUSHWELL_BACKEND=file "$bin/$program" --router-port "$ROUTER_PORT" --meet "$meet" \
    --member-id "$member" --name "${name^}" --home "$work/home-$name" --sync "$work/sync" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" &
  printf -v "${name}_pid" '%s' $!
  scenario_client_names+=("$name")
  scenario_client_last=$name
}

# Forgets the client's process id once it ended, so that the end of the script never
# signals a process that took the number over.
scenario_client_wait() {
  local pid_var=${1}_pid code
  [ -n "${!pid_var}" ] || return 1
  wait "${!pid_var}"
  code=$?
  printf -v "$pid_var" '%s' ''
  return $code
}

scenario_client_stop() {
  local pid_var=${1}_pid
  [ -n "${!pid_var:-}" ] && kill "${!pid_var}" 2>/dev/null
  printf -v "$pid_var" '%s' ''
}

scenario_runs() {
  local spec name member cfg_var line
  for spec in "$@"; do
    name=${spec%%:*} member=${spec#*:}
    scenario_run_names+=("$name")
    mkdir -p "$work/$name"
    cfg_var="cfg_$name[@]"
    {
      printf '[CFG]\nmeetingmicsugg=1\n'
      [ -n "${ZT_RUN_LANGUAGE:-}" ] && printf 'Language=%s\n' "$ZT_RUN_LANGUAGE"
      for line in ${!cfg_var+"${!cfg_var}"}; do printf '%s\n' "$line"; done
    } >"$work/$name/UserCfg.ini"
    display_var=display_$name
    if [[ "${scenario_sound_names:-}" == *" $name "* ]]; then
      PULSE_SERVER=$PULSE PULSE_SINK=spk_$name PULSE_SOURCE=mic_$name scenario_run_start "$name" "$member"
    else
      scenario_run_start "$name" "$member"
    fi
  done
  for spec in "$@"; do
    name=${spec%%:*}
    meeting_run_wait_login "$work/$name" 90 || { echo "the run $name did not log in" >&2; exit 1; }
  done
}

scenario_run_start() {
  local display_var=display_$1 env_var="env_$1[@]" words=()
  declare -p "env_$1" &>/dev/null && words=("${!env_var}")
  [ ${#words[@]} = 0 ] || local -x "${words[@]}"
  HOME=$work/home-$1 DISPLAY=${!display_var:-${DISPLAY:-}} meeting_run_start "$bin" "$work/$1" "$2" "${1^}" \
    "$ACSSVR" "$meet" ${run_testcfg+"${run_testcfg[@]}"}
}

scenario_waited() {
  local out=$work/$scenario_client_last.out pid_var=${scenario_client_last:-none}_pid
  for _ in $(seq 1 $((${2:-120} * 10))); do
    [ -e "$work/sync/$1" ] && return 0
    grep -q '^FAILED' "$out" 2>/dev/null && return 1
    [ -n "${!pid_var:-}" ] && ! kill -0 "${!pid_var}" 2>/dev/null && { [ -e "$work/sync/$1" ]; return; }
    sleep 0.1
  done
  return 1
}

scenario_shots() {
  local name display_var
  for name in "${scenario_display_names[@]}"; do
    display_var=display_$name
    DISPLAY=${!display_var} import -window root "$work/shots/$name-$1.png" 2>/dev/null
  done
}

scenario_logged() {
  for _ in $(seq 1 $((${3:-60} * 10))); do
    grep -aqE "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

fail() { echo "FAILED: $*" >&2; rc=1; }

scenario_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
  done
}

scenario_end() {
  ZT_PEERS_BIN=$bin "$1/tests/peers/peers.sh" stop "$work/peers" >/dev/null 2>&1
  if [ "${ZT_KEEP_DIR:-0}" = 1 ]; then echo "work folder: $work"; else rm -rf "$work"; fi
}

meeting_run_log() { echo "$1/log/ZTMeeting.log"; }

meeting_run_wait_log() {
  for _ in $(seq 1 $((${3:-60} * 10))); do
    grep -qE "$2" "$(meeting_run_log "$1")" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

meeting_run_wait_log_after() {
  local n
  for _ in $(seq 1 $((${4:-60} * 10))); do
    n=$(awk -v from="$2" -v p="$3" 'NR > from && $0 ~ p { print NR; exit }' "$(meeting_run_log "$1")" 2>/dev/null)
    [ -n "$n" ] && { echo "$n"; return 0; }
    sleep 0.1
  done
  return 1
}

meeting_run_window() {
  local pid w best= widest WIDTH
  pid=$(cat "$1/run.pid")
  # A window between unmap and map, or one gone while it is measured, is looked for again
  # for up to ten seconds while the run lives.
  for _ in $(seq 1 100); do
    widest=${2:-1}
    for w in $(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null); do
      WIDTH=0
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -E '^WIDTH=')"
      [ "${WIDTH:-0}" -ge "$widest" ] && { best=$w; widest=$((WIDTH + 1)); }
    done
    [ -n "$best" ] && break
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  [ -n "$best" ] || return 1
  xdotool windowactivate --sync "$best" >/dev/null 2>&1 || xdotool windowraise "$best"
  echo "$best"
}

meeting_run_wait_window() {
  local pid w
  pid=$(cat "$1/run.pid")
  for _ in $(seq 1 $((${3:-60} * 10))); do
    # Titles are read as UTF-8 text (xdotool's own --name compares the raw WM_NAME bytes, which
    # miss a Chinese title).
    for w in $(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null); do
      grep -qiE "$2" < <(xdotool getwindowname "$w" 2>/dev/null) && { echo "$w"; return 0; }
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

meeting_run_windows() {
  local pid
  pid=$(cat "$1/run.pid")
  if [ -z "${2:-}" ]; then
    xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | wc -l
    return 0
  fi
  for _ in $(seq 1 $((${3:-10} * 10))); do
    [ "$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -eq "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

meeting_run_box() {
  local pid w WIDTH
  pid=$(cat "$1/run.pid")
  for _ in $(seq 1 $((${2:-60} * 10))); do
    for w in $(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null); do
      WIDTH=
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -E '^WIDTH=')"
      [ -n "$WIDTH" ] && [ "$WIDTH" -lt 1000 ] && { echo "$w"; return 0; }
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

meeting_run_term_id() {
  "$1/zt_peer_query" "$2" members | awk -v n="$3" '$2 == n { print $1; exit }'
}

# The files the program keeps beside itself: its catalogues ("Res/") and sounds ("res/").
meeting_run_copy_files() {
  local bin=$1 prog=$2 folder
  for folder in Res res; do
    [ -d "$bin/$folder" ] || continue
    mkdir -p "$prog/$folder"
    cp -r "$bin/$folder/." "$prog/$folder/"
  done
}

# Xvfb picks a free display itself (-displayfd): a number chosen here could be taken by
# another script's server between the look and the start, and the socket found then would
# be that server's.
meeting_run_xvfb() {
  local dir=$1 size=${2:-1280x720} number
  mkdir -p "$dir"
  rm -f "$dir/xvfb.display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/xvfb.display" >"$dir/xvfb.log" 2>&1 &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 1 200); do
    # The number and a newline come once the server accepts connections.
    if [ "$(tail -c1 "$dir/xvfb.display" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ]; then
      number=$(head -n1 "$dir/xvfb.display")
      echo ":$number"
      return 0
    fi
    kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null || break
    sleep 0.05
  done
  return 1
}

# Not "mousemove --sync": it waits for a motion, which never comes when the pointer is
# already there.
meeting_run_pointer_to() {
  xdotool mousemove "$1" "$2" || return 1
  for _ in $(seq 1 100); do
    [ "$(xdotool getmouselocation | sed -E 's/^x:([0-9-]+) y:([0-9-]+).*/\1 \2/')" = "$1 $2" ] && return 0
    sleep 0.05
  done
  return 1
}

meeting_run_click() {
  meeting_run_pointer_to "$1" "$2" || return 1
  xdotool click "${3:-1}"
}

# Presses KEY in the window WINDOW: meeting_run_key_in WINDOW KEY. xdotool sends a key to
# the window that has the focus through XTest, and decides so again for the release: when
# the press closes the window, the release goes to the gone window as a message, the key
# stays down in the X server, and its repeats reach whatever window takes the focus next
# (an Esc every 40 ms rejects each dialog that opens). The release through XTest ends that;
# a release of a key that is already up changes nothing.
meeting_run_key_in() {
  xdotool key --window "$1" "$2"
  xdotool keyup "$2"
}

# Several runs share one display and any of them may raise a window of its own between
# the raise and the click: the click waits until the window under the pointer is not
# another process's, raising the run's window again meanwhile.
meeting_run_click_in() {
  local pid w X Y under owner
  pid=$(cat "$1/run.pid")
  for _ in $(seq 1 50); do
    w=$(meeting_run_window "$1") || return 1
    # The window found may be gone already (a dialog replaced by the next): look again.
    X= Y=
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -E '^(X|Y)=')"
    if [ -z "$X" ] || [ -z "$Y" ]; then
      sleep 0.1
      continue
    fi
    meeting_run_pointer_to $((X + $2)) $((Y + $3)) || return 1
    under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    owner=$(xdotool getwindowpid "$under" 2>/dev/null)
    if [ -z "$owner" ] || [ "$owner" = "$pid" ]; then
      xdotool click "${4:-1}"
      return
    fi
    sleep 0.2
  done
  echo "meeting_run_click_in: another program's window stays over the run's" >&2
  return 1
}

meeting_run_click_until() {
  local _
  for _ in 1 2 3 4 5 6; do
    meeting_run_click_in "$1" "$2" "$3" || return 1
    meeting_run_wait_log "$1" "$4" "${5:-10}" && return 0
  done
  return 1
}

meeting_run_place() {
  grep -a "$2: \"$3\" at (" "$(meeting_run_log "$1")" 2>/dev/null | tail -n 1 |
    sed -E 's/.*at \(([0-9-]+), ([0-9-]+)\).*/\1 \2/'
}

meeting_run_place_wait() {
  local p
  for _ in $(seq 1 $((${4:-60} * 10))); do
    p=$(meeting_run_place "$1" "$2" "$3")
    [ -n "$p" ] && { echo "$p"; return 0; }
    sleep 0.1
  done
  return 1
}

meeting_run_click_place_until() {
  local run=$1 what=$2 name=$3 pattern=$4 top= answer= clicks=30 watch=30 log before p cx cy
  shift 4
  [ "${1:-}" = top ] && { top=1; shift; }
  [ "${1:-}" = answer ] && { shift; answer=1 clicks=6 watch=100; }
  log=$(meeting_run_log "$run")
  before=$(grep -acE "$pattern" "$log")
  for _ in $(seq 1 30); do
    if [ -n "$top" ]; then
      p=$(meeting_run_bar_place "$run" "$what" "$name")
    else
      p=$(meeting_run_place "$run" "$what" "$name")
    fi
    read -r cx cy <<<"$p"
    # Above the screen (a bar still slid up) no click can reach it.
    if [ -n "$p" ] && { [ -z "$top" ] || [ "$cy" -ge 0 ]; }; then
      meeting_run_click "$cx" "$cy"
      clicks=$((clicks - 1))
      if [ -z "$answer" ] || "$@"; then
        for _ in $(seq 1 $watch); do
          [ "$(grep -acE "$pattern" "$log")" -gt "$before" ] && return 0
          sleep 0.1
        done
      fi
      [ $clicks -gt 0 ] || return 1
    else
      sleep 0.5
    fi
  done
  return 1
}

# The floating bar comes down under a pointer at the screen's top edge. It is down once its
# last slide line says "shown" (the places of the slide's last step come before that line)
# and NAME lies on the screen; an item that is not on the bar gets its place after 5 s.
meeting_run_bar_place() {
  local log p end
  log=$(meeting_run_log "$1")
  p=$(meeting_run_place "$1" "$2" "$3")
  [ -n "$p" ] || return 0
  meeting_run_pointer_to "${p%% *}" 0 || return 0
  end=$((SECONDS + 5))
  while :; do
    p=$(meeting_run_place "$1" "$2" "$3")
    [ "${p#* }" -ge 0 ] 2>/dev/null && grep -q shown < <(grep -a 'Float bar: \(shown\|slid up\)' "$log" | tail -n 1) && break
    [ $SECONDS -ge $end ] && break
    sleep 0.1
  done
  echo "$p"
}

meeting_run_choose_file() {
  local dialog
  dialog=$(meeting_run_wait_window "$1" "$2" 30) || return 1
  xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
  xdotool key ctrl+a
  xdotool type --delay 20 "$3" && xdotool key Return
}

meeting_run_openbox() {
  openbox --sm-disable >"$1" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1 200); do
    grep -q 'window id' < <(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) && return 0
    kill -0 "$wm_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

meeting_run_xvfb_stop() {
  [ -f "$1/xvfb.pid" ] && kill "$(cat "$1/xvfb.pid")" 2>/dev/null
  rm -f "$1/xvfb.pid"
}

meeting_run_need_display() {
  local repo=$1
  shift
  if [ -z "${DISPLAY:-}" ] && [ "${ZT_RUN_INSIDE_TEST_ENV:-}" != 1 ]; then
    ZT_RUN_INSIDE_TEST_ENV=1 exec bash "$repo/scripts/with-test-env.sh" bash "$@"
  fi
}

peers_env() { sed -n "s/^$2=//p" "$1/peers.env"; }

peers_start() {
  local repo=$1 bin=$2 dir=$3 scenario=${4:-} clients=${5:-}
  shift $(($# < 5 ? $# : 5))
  ZT_PEERS_AUDIO_CLIENTS=$clients ZT_PEERS_WATCH_PID=$$ ZT_PEERS_BIN=$bin ZT_PEERS_SCENARIO=${scenario:-${ZT_PEERS_SCENARIO:-}} \
    "$repo/tests/peers/peers.sh" start "$@" "$dir" >/dev/null || { echo "peers did not start" >&2; return 1; }
  ACSSVR=$(peers_env "$dir" ACSSVR)
  ROUTER_PORT=$(peers_env "$dir" ROUTER_PORT)
  SCRIPT_PROXY=$(peers_env "$dir" SCRIPT_PROXY)
  PORTAL_URL=$(peers_env "$dir" PORTAL_URL)
  [ -n "$ACSSVR" ] || { echo "the media relay did not start" >&2; return 1; }
  [ -n "$SCRIPT_PROXY" ] || { echo "the control server gave no endpoint" >&2; return 1; }
  [ -z "$clients" ] && return 0
  PULSE=$(peers_env "$dir" PULSE_SERVER)
  [ -n "$PULSE" ] || { echo "the sound server did not start" >&2; return 1; }
}

peers_start_with_sound() {
  [ -n "${5:-}" ] || { echo "peers_start_with_sound: no clients" >&2; return 1; }
  peers_start "$@"
}

# The launcher, every library it loads (the meeting and console libraries, the conversion
# library and the outside libraries they need), the printer manager and the program's
# catalogues and sounds, copied from BIN into PROG: a folder the launcher runs from.
meeting_run_stage() {
  local bin=$1 prog=$2
  mkdir -p "$prog"
  cp "$bin/ZENTORMeeting" "$bin"/lib*.so "$bin"/lib*.so.[0-9]* "$prog/"
  # The printer's backend runs the program folder's printer manager when a job is done.
  [ -x "$bin/Spoolhand" ] && cp "$bin/Spoolhand" "$prog/"
  meeting_run_copy_files "$bin" "$prog"
}

# PROG's "TestCfg.ini" (the stock router's identity plus the given "key=value" lines of
# section CFG) and its "meetinfo" (mode 0600: it holds the meeting key) for member
# MEMBER_ID called NICK in meeting MEET ("id;key") through the access servers ACSSVR.
meeting_run_write_meetinfo() {
  local prog=$1 member=$2 nick=$3 acssvr=$4 meet=$5
  shift 5
  {
    printf '[CFG]\nrouterIdentity=Access/router\n'
    local line
    for line in "$@"; do printf '%s\n' "$line"; done
  } >"$prog/TestCfg.ini"
  local hexnick params
  hexnick=$(printf '%s' "$nick" | od -An -tx1 | tr -d ' \n')
  params="-ACSSVR=$acssvr
-MEET=$meet
-ACNT=$member;1;run$member;$hexnick
-DOMAIN=5
-BZTYPE=0
"
  # The address book of the portal stub, when the peers run one.
  if [ -n "${PORTAL_URL:-}" ]; then
    params="$params-PHONBK=$PORTAL_URL
"
  fi
  (umask 077 && printf 'ztmt:%s' "$(printf '%s' "$params" | base64 -w0)" >"$prog/meetinfo")
}

meeting_run_start() {
  local bin=$1 prog=$2 member=$3 nick=$4 acssvr=$5 meet=$6
  shift 6
  meeting_run_stage "$bin" "$prog"
  meeting_run_write_meetinfo "$prog" "$member" "$nick" "$acssvr" "$meet;run-key" "$@"
  echo "zt-run-$member-$$" >"$prog/run.block"
  echo "${MEETING_RUN_LIBRARY:-Parley}" >"$prog/run.library"
  # A run started again in the folder keeps the output of the one before for the scan.
  [ -e "$prog/run.out" ] && mv "$prog/run.out" "$(mktemp "$prog/run.out.XXXXXX")"
  (cd "$prog" && ZENTOR_PROGRAM_DIR=$prog ZENTOR_INSTANCE_BLOCK=$(cat "$prog/run.block") \
    exec ./ZENTORMeeting -ldtype="$(cat run.library)".dll -start) >"$prog/run.out" 2>&1 &
  echo $! >"$prog/run.pid"
  disown $! 2>/dev/null || true
}

meeting_run_wait_login() {
  local prog=$1 seconds=${2:-60} pid
  pid=$(cat "$prog/run.pid")
  for _ in $(seq 1 $((seconds * 10))); do
    grep -q "login success!" "$(meeting_run_log "$prog")" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

meeting_run_private_files() {
  local prog=$1 open
  open=$(
    for dir in tmp Tmp log; do
      [ -d "$prog/$dir" ] || continue
      find "$prog/$dir" -maxdepth 0 -perm /077
      if [ "$dir" = Tmp ]; then
        find "$prog/$dir" -mindepth 1 -maxdepth 1 -type f -perm /077
      else
        find "$prog/$dir" -mindepth 1 -perm /077
      fi
    done
  )
  [ -z "$open" ] && return 0
  echo "open to other users in $prog:" >&2
  printf '%s\n' "$open" | while read -r f; do ls -ld "$f" >&2; done
  return 1
}

# 0 when a run under WORK (its folders WORK/<name>) left a crash dump in its log folder
# or a sanitizer's error report in its output, of any start in the folder (a leak too: a
# sanitizer build looks for leaks before the run's _exit, so the scan belongs after the
# runs' stops), each shown on standard error; 1 otherwise.
# A run restarts itself after a crash, so a scenario can pass while one happened.
# The lines are those of tests/support/SanitizerReport.h, which the C++ launched runs use.
meeting_run_crashed() {
  local work=$1 found=1 f
  local pattern='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|LeakSanitizer has encountered a fatal error'
  for f in "$work"/*/log/*.dmp; do
    [ -e "$f" ] || continue
    echo "FAILED: a meeting run crashed; $f:" >&2
    sed -n '1,4p;/^Backtrace:/,/^Maps:/p' "$f" | head -40 >&2
    found=0
  done
  for f in "$work"/*/run.out "$work"/*/run.out.*; do
    [ -e "$f" ] && grep -q -E "$pattern" "$f" || continue
    echo "FAILED: a meeting run's sanitizer report ($f):" >&2
    grep -m1 -A30 -E "$pattern" "$f" >&2
    found=0
  done
  return $found
}

meeting_run_stop() {
  local prog=$1 pid
  [ -f "$prog/run.pid" ] || return 0
  pid=$(cat "$prog/run.pid")
  if kill -0 "$pid" 2>/dev/null; then
    (cd "$prog" && ZENTOR_PROGRAM_DIR=$prog ZENTOR_INSTANCE_BLOCK=$(cat "$prog/run.block") \
      ./ZENTORMeeting -ldtype="$(cat run.library 2>/dev/null || echo Parley)".dll -stop) \
      >/dev/null 2>&1 || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
  fi
  rm -f "$prog/run.pid"
  local block
  block=$(cat "$prog/run.block" 2>/dev/null) || block=
  [ -z "$block" ] || instance_block_remove "$block"
}

instance_block_remove() { rm -f "/dev/shm/${1}_$(id -u)" "/dev/shm/${1}Mut_$(id -u)"; }

# Sound on the peers' sound server (PULSE_SERVER of peers.env).
#   sound_measure SERVER SOURCE SECONDS FILE
#       records SECONDS of SOURCE (a sink's monitor) into FILE and prints
#       "<RMS amplitude 0..1> <frequency Hz>" (sox's estimate)
#   sound_wait_tone SERVER SOURCE HZ PERCENT [tries]
#       records one-second pieces until one carries a tone within PERCENT of HZ
#       (RMS above 0.01); prints what it measured; 1 when no piece did
#   sound_wait_silence SERVER SOURCE [tries]
#       the same until a piece is silent (RMS at most 0.001)
#   sound_peak SERVER SOURCE SECONDS
#       records that long and prints the loudest sample's size (1 is full scale) and
#       how many samples reached full scale
sound_measure() {
  timeout -s INT "$3" parecord --server="$1" --latency-msec=20 -d "$2" --rate=48000 --channels=1 \
    --format=s16le --file-format=wav "$4" 2>/dev/null
  sox "$4" -n stat 2>&1 | awk '/^RMS +amplitude/ {r=$3} /^Rough +frequency/ {f=$3} END {print r + 0, f + 0}'
}

sound_wait_tone() {
  local server=$1 source=$2 hz=$3 percent=$4 tries=${5:-30} piece
  piece=$(mktemp "${TMPDIR:-/tmp}/zt-sound-XXXXXX.wav")
  for _ in $(seq 1 "$tries"); do
    set -- $(sound_measure "$server" "$source" 1 "$piece")
    if awk -v r="$1" -v f="$2" -v hz="$hz" -v p="$percent" \
        'BEGIN { d = f - hz; if (d < 0) d = -d; exit !(r > 0.01 && d <= hz * p / 100) }'; then
      echo "tone on $source: $2 Hz, RMS $1"
      rm -f "$piece"
      return 0
    fi
  done
  echo "no tone on $source (last piece: $2 Hz, RMS $1)"
  rm -f "$piece"
  return 1
}

sound_peak() {
  local piece
  piece=$(mktemp "${TMPDIR:-/tmp}/zt-sound-XXXXXX.raw")
  timeout -s INT "$3" parecord --server="$1" --latency-msec=20 -d "$2" --rate=48000 --channels=1 \
    --format=s16le --file-format=raw "$piece" 2>/dev/null
  od -An -v -td2 -w2 "$piece" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v; if (v >= 32767) c++ }
    END { printf "%.4f %d\n", m / 32768, c + 0 }'
  rm -f "$piece"
}

sound_wait_silence() {
  local server=$1 source=$2 tries=${3:-30} piece
  piece=$(mktemp "${TMPDIR:-/tmp}/zt-sound-XXXXXX.wav")
  for _ in $(seq 1 "$tries"); do
    set -- $(sound_measure "$server" "$source" 1 "$piece")
    if awk -v r="$1" 'BEGIN { exit !(r <= 0.001) }'; then
      echo "silence on $source: RMS $1"
      rm -f "$piece"
      return 0
    fi
  done
  echo "no silence on $source (last piece: RMS $1)"
  rm -f "$piece"
  return 1
}
