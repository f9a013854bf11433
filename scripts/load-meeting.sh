#!/usr/bin/env bash
# Load on one meeting: for each N given, starts the local test servers (the control server
# on IceGrid behind the glacier2router), one meeting run through the launcher, then N
# headless members (zt_member_client, login and member modules) that log in at once
# through the router and idle with their keep-alives. Prints one row per N: the members'
# login time p50/p99 (from the login module's first line to "login success!" in each
# member's log), failed logins, the CPU seconds the control server and the router spent
# while the members logged in and per 10 s of idling, and the meeting run's RSS and
# wake-ups per second while idle (after it settled: ui_settle_s, the seconds it kept busy
# with the entries once the members were in). Once every member is in, each member checks
# that its own list holds exactly the members the control server lists (lists: members
# whose list agreed, of those logged in), and the meeting run's own list (the members its
# system messages said joined and did not say left, and itself) must be the server's too
# (ui_list); lists_s is the seconds from the last login (or login given up) until every
# list agreed. Not a ctest test: the figures depend on the machine. An N given several
# times runs several times (12 twelve times: ten runs of 12).
#
#   scripts/load-meeting.sh [N ...]          (default 10 50 200)
#   BUILD=dir (default build/ci), ZT_KEEP_DIR=1 keeps the work folders, LOAD_IDLE_S
#   (default 10) the idle window, LOAD_P99_GOALS the login p99 goals in milliseconds as
#   "N:ms" words (default "12:3000 50:3000 200:3000 400:20000"); an N takes the goal of
#   the first listed N at or above it, none above the last; LOAD_LIST_GOAL_S (default 10)
#   the seconds after the last login within which every list must agree with the server's.
# Exit code non-zero when a member did not log in, a member's or the meeting run's list
# is not the server's, the lists agreed later than their goal, or a login p99 misses its
# goal. A screenshot of the meeting run
# with all members is kept as WORK/members-N.png (the work folder is printed with
# ZT_KEEP_DIR=1).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$(cd "${BUILD:-$repo/build/ci}" && pwd)
. "$repo/tests/peers/meeting-run.sh"
meeting_run_need_display "$repo" "$0" "$@"
[ $# -gt 0 ] || set -- 10 50 200
bin=$build/bin
idle_s=${LOAD_IDLE_S:-10}
meet=4393
ticks=$(getconf CLK_TCK)
for exe in zt_member_client zt_peer_query ZENTORMeeting; do
  [ -x "$bin/$exe" ] || { echo "load-meeting: $bin/$exe missing; build first" >&2; exit 2; }
done

# CPU time of a process in clock ticks (user + system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Context switches of each thread of a process ("tid count" lines): each is a wake-up or
# a preemption. Threads that end or start within the window are left out of its sum.
switches() {
  local t
  for t in /proc/"$1"/task/*; do
    awk -v t="${t##*/}" '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print t, s + 0 }' \
      "$t/status" 2>/dev/null
  done
}
switches_delta() { # before after (files)
  awk 'NR == FNR { a[$1] = $2; next } ($1 in a) { s += $2 - a[$1] } END { print s + 0 }' "$1" "$2"
}
rss_mb() { awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null; }
seconds() { awk -v t="$1" -v k="$ticks" 'BEGIN { printf "%.2f", t / k }'; }
# Login milliseconds of one member's log, or nothing when it did not log in.
login_ms() {
  awk '/\[Login\]/ && !s { s = $2 } /login success!/ { e = $2; exit }
    function ms(t,  a) { split(t, a, /[:.]/); return ((a[1] * 60 + a[2]) * 60 + a[3]) * 1000 + a[4] }
    END { if (s != "" && e != "") print ms(e) - ms(s) }' "$1" 2>/dev/null
}
# The login p99 goal of N in milliseconds, or nothing.
p99_goal() {
  local word
  for word in ${LOAD_P99_GOALS:-12:3000 50:3000 200:3000 400:20000}; do
    [ "$1" -le "${word%%:*}" ] && { echo "${word#*:}"; return; }
  done
}
# The meeting run's own list, one name a line: those its system messages said joined
# the meeting and did not say left after, in the order of its log.
ui_names() {
  grep -oE 'sysmsg: ".*" (Joined the|left this) ' "$1" |
    awk '{ line = $0; sub(/^sysmsg: "/, "", line); name = line; sub(/" (Joined the|left this) $/, "", name)
      if (line ~ /" Joined the $/) listed[name] = 1; else delete listed[name] }
      END { for (n in listed) print n }' | sort
}
# Nanoseconds since the epoch now, or of a file's last change.
now_ns() { date +%s%N; }
file_ns() { date -r "$1" +%s%N; }
percentile() { # p, then values on standard input
  sort -n | awk -v p="$1" '{ v[NR] = $1 } END { if (!NR) { print "-"; exit }
    i = int((NR * p + 99) / 100); if (i < 1) i = 1; print v[i] }'
}

rc=0
printf '%6s %8s %8s %8s %6s %10s %10s %10s %10s %8s %10s %8s %8s %8s %8s %10s\n' N p50_ms p99_ms goal_ms failed \
  ctl_login_s rtr_login_s ctl_idle_s rtr_idle_s ui_rss_mb ui_wakeup/s listed lists ui_list lists_s ui_settle_s
for n in "$@"; do
  work=$(mktemp -d "${TMPDIR:-/tmp}/zt-load-XXXXXX")
  pids=()
  mkdir -p "$work/sync"
  cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    meeting_run_stop "$work/ui"
    ZT_PEERS_BIN=$bin "$repo/tests/peers/peers.sh" stop "$work/peers" >/dev/null 2>&1
    if [ "${ZT_KEEP_DIR:-0}" = 1 ]; then echo "work folder: $work" >&2; else rm -rf "$work"; fi
  }
  trap cleanup EXIT
  # Every member hears of each other's entry, as from the operator's server.
  echo "Room.AnnounceEntries=1" >"$work/server.scenario"
  peers_start "$repo" "$bin" "$work/peers" "$work/server.scenario" "" --icegrid || exit 1
  control=$(awk '$2 ~ /zt_peer_control$/ { print $1; exit }' "$work/peers/pids")
  router=$(awk '$2 ~ /glacier2router$/ { print $1; exit }' "$work/peers/pids")

  mkdir -p "$work/ui"
  printf '[CFG]\nmeetingmicsugg=1\n' >"$work/ui/UserCfg.ini"
  meeting_run_start "$bin" "$work/ui" 100 Watcher "$ACSSVR" $meet
  meeting_run_wait_login "$work/ui" 120 || { echo "load-meeting: the meeting run did not log in" >&2; exit 1; }
  meeting_run_wait_log "$work/ui" "program start successfully" 60 || true
  ui=$(cat "$work/ui/run.pid")

  printf '%s\n' login 'mark in-NAME' 'wait mark all-in timeout=3600000' 'wait members @expected timeout=120000' \
    'mark listed-NAME' 'wait mark quit timeout=3600000' logout >"$work/member.scenario"
  c0=$(cpu_ticks "$control") r0=$(cpu_ticks "$router")
  for ((i = 1; i <= n; i++)); do
    name=m$i
    sed "s/NAME/$name/" "$work/member.scenario" >"$work/$name.scenario"
    QT_QPA_PLATFORM=offscreen "$bin/zt_member_client" --router-port "$ROUTER_PORT" --meet $meet \
      --member-id $((1000 + i)) --name "$name" --home "$work/home-$name" --sync "$work/sync" \
      --scenario "$work/$name.scenario" >"$work/$name.out" 2>&1 &
    pids+=($!)
  done
  # Every member logged in or gave up (the login step's own time-out is 30 s).
  for _ in $(seq 1 1800); do
    done_count=$(ls "$work/sync" | grep -c '^in-')
    alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && { alive=1; break; }; done
    [ "$done_count" -ge "$n" ] || [ $alive -eq 0 ] && break
    # A member whose login failed ends; count it once all others are in.
    gone=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null || gone=$((gone + 1)); done
    [ $((done_count + gone)) -ge "$n" ] && break
    sleep 0.1
  done
  c1=$(cpu_ticks "$control") r1=$(cpu_ticks "$router")
  last_login=$(now_ns)

  # The meeting at the server: the members in and the meeting run. A member that gave up
  # its login leaves the server's list once the server finds its session gone.
  in_count=$(ls "$work/sync" | grep -c '^in-')
  for _ in $(seq 1 600); do
    "$bin/zt_peer_query" "$SCRIPT_PROXY" members >"$work/server.table" 2>/dev/null
    listed=$(grep -c . "$work/server.table")
    [ "$listed" -eq $((in_count + 1)) ] && break
    sleep 0.1
  done
  # The server's list, for each member to check its own against.
  awk '{ print $2 }' "$work/server.table" | paste -sd, >"$work/sync/expected"
  touch "$work/sync/all-in"
  # Each member's own list against the server's, and the meeting run's (the server's
  # names but the run's own), watched together: a member whose list never agrees ends
  # after its wait, and the run would hear it leave.
  awk '{ print $2 }' "$work/server.table" | grep -vx Watcher | sort >"$work/server.names"
  ui_agreed=""
  for _ in $(seq 1 1500); do
    if [ -z "$ui_agreed" ]; then
      ui_names "$(meeting_run_log "$work/ui")" >"$work/ui.names"
      cmp -s "$work/ui.names" "$work/server.names" && ui_agreed=$(now_ns)
    fi
    pending=0
    for ((i = 1; i <= n; i++)); do
      [ -e "$work/sync/in-m$i" ] && [ ! -e "$work/sync/listed-m$i" ] && kill -0 "${pids[$((i - 1))]}" 2>/dev/null &&
        pending=$((pending + 1))
    done
    [ $pending -eq 0 ] && [ -n "$ui_agreed" ] && break
    sleep 0.1
  done
  lists_ok=$(ls "$work/sync" | grep -c '^listed-')
  # When the last member's list agreed, and when the meeting run's did.
  agreed=$last_login
  for f in "$work/sync"/listed-*; do
    [ -e "$f" ] || continue
    t=$(file_ns "$f")
    [ "$t" -gt "$agreed" ] && agreed=$t
  done
  # The run's list became the server's with the last entry or leaving it told: its time
  # is that message's in its log, not when this loop, busy on loaded cores, looked.
  if [ -n "$ui_agreed" ]; then
    told=$(grep -E 'sysmsg: ".*" (Joined the|left this) ' "$(meeting_run_log "$work/ui")" | tail -1 | awk '{ print $1, $2 }')
    [ -n "$told" ] && ui_agreed=$(date -u -d "$told" +%s%N)
  fi
  ui_listed=$(($(grep -c . <"$work/ui.names") + 1))
  [ -n "$ui_agreed" ] && [ "$ui_agreed" -gt "$agreed" ] && agreed=$ui_agreed
  lists_s=$(awk -v a="$agreed" -v b="$last_login" 'BEGIN { printf "%.1f", (a - b) / 1e9 }')
  # Lists that never agreed have no such time.
  [ "$lists_ok" -eq "$in_count" ] && [ -n "$ui_agreed" ] || lists_s=-
  for ((i = 1; i <= n; i++)); do
    [ -e "$work/sync/in-m$i" ] && [ ! -e "$work/sync/listed-m$i" ] &&
      echo "load-meeting: m$i: $(grep -m1 FAILED "$work/m$i.out" | cut -c1-160 || echo 'no list')" >&2
  done

  # The meeting run catches up with the entries (list rows, system messages): settled
  # once it spends under 5 % of a core for two seconds in a row.
  settle_start=$(date +%s)
  calm=0
  for _ in $(seq 1 300); do
    u0=$(cpu_ticks "$ui")
    sleep 1
    u1=$(cpu_ticks "$ui")
    if [ $((u1 - u0)) -le $((ticks / 20)) ]; then calm=$((calm + 1)); else calm=0; fi
    [ $calm -ge 2 ] && break
  done
  settle_s=$(($(date +%s) - settle_start - 2))

  # Idle: keep-alives only.
  switches "$ui" >"$work/switches0"
  c2=$(cpu_ticks "$control") r2=$(cpu_ticks "$router")
  sleep "$idle_s"
  switches "$ui" >"$work/switches1"
  c3=$(cpu_ticks "$control") r3=$(cpu_ticks "$router")
  rss=$(rss_mb "$ui")
  w=$(meeting_run_window "$work/ui" 600) && import -window root "$work/members-$n.png" 2>/dev/null
  [ "${ZT_KEEP_DIR:-0}" = 1 ] && mkdir -p "$repo/build/load" && cp "$work/members-$n.png" "$repo/build/load/" 2>/dev/null

  : >"$work/times"
  failed=0
  for ((i = 1; i <= n; i++)); do
    t=$(login_ms "$work/home-m$i/log/ZTMeeting.log")
    if [ -n "$t" ] && [ -e "$work/sync/in-m$i" ]; then echo "$t" >>"$work/times"; else failed=$((failed + 1)); fi
  done
  p50=$(percentile 50 <"$work/times") p99=$(percentile 99 <"$work/times")
  wakeups=$(awk -v d="$(switches_delta "$work/switches0" "$work/switches1")" -v s="$idle_s" \
    'BEGIN { printf "%.1f", d / s }')
  goal=$(p99_goal "$n")
  printf '%6s %8s %8s %8s %6s %10s %10s %10s %10s %8s %10s %8s %8s %8s %8s %10s\n' "$n" "$p50" "$p99" "${goal:--}" \
    "$failed" "$(seconds $((c1 - c0)))" "$(seconds $((r1 - r0)))" "$(seconds $((c3 - c2)))" \
    "$(seconds $((r3 - r2)))" "$rss" "$wakeups" "$listed" "$lists_ok/$in_count" "$ui_listed" "$lists_s" "$settle_s"
  [ "$failed" -eq 0 ] || { echo "load-meeting: $failed of $n members did not log in" >&2; rc=1; }
  [ "$listed" -eq $((in_count + 1)) ] ||
    { echo "load-meeting: the control server lists $listed members, not the $((in_count + 1)) in" >&2; rc=1; }
  [ "$lists_ok" -eq "$in_count" ] ||
    { echo "load-meeting: $((in_count - lists_ok)) of $in_count members list others than the server" >&2; rc=1; }
  [ -n "$ui_agreed" ] ||
    { echo "load-meeting: the meeting run lists $ui_listed members, not the server's $listed" >&2; rc=1; }
  if [ "$lists_s" != - ] && awk -v s="$lists_s" -v g="${LOAD_LIST_GOAL_S:-10}" 'BEGIN { exit !(s > g) }'; then
    echo "load-meeting: the lists agreed with the server's $lists_s s after the last login, over the goal of ${LOAD_LIST_GOAL_S:-10} s" >&2
    rc=1
  fi
  if [ -n "$goal" ] && [ "$p99" != "-" ] && [ "$p99" -gt "$goal" ]; then
    echo "load-meeting: login p99 at N=$n is $p99 ms, over its goal of $goal ms" >&2
    rc=1
  fi

  touch "$work/sync/quit"
  cleanup
  trap - EXIT
done

exit $rc
