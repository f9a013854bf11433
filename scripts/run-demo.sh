#!/usr/bin/env bash
# The main job: installs what is missing, builds, starts the local test servers with one
# command (router, locator, control and log servers, portal stub, update-server stub,
# media relay), lays out a newer release on the update stub and an older installation,
# then opens a "ztmt:" meeting link under Xvfb as a web page would: the launcher updates
# the installation under its progress window and starts the meeting run. The run logs in
# and stays logged in for about a minute of keep-alives; the script saves a screenshot
# (when ImageMagick's `import` exists), prints the login line of the program log, the
# keep-alive count the control server saw and how often the idle run's threads woke up
# (per second on the whole and in the worst 10 s window, with the busiest threads, and
# beyond the main thread's own timers beside the idle benchmark's goal of at most 12 a
# second; a figure the demo reports, not a condition it fails on),
# then ends the run with "-stop" and stops the servers.
#
#   ZT_DEMO_SECONDS   how long the run stays logged in (default 65: two keep-alives)
#   ZT_DEMO_UNTIL_KEEPALIVE  1: the run leaves as soon as the control server has counted
#                     its first keep-alive (ZT_DEMO_SECONDS is then the longest it stays)
#   ZT_DEMO_DIR       work folder (default build/demo; emptied first)
#   ZT_DEMO_BIN       the built programs (default build/ci/bin; only with --inside, which
#                     skips the set-up and expects an X server)
#   ZT_DEMO_TUNNEL    1: the run first selects its web server (the portal stub) in tunnel mode
#   ZT_DEMO_LIBRARY   the library the launcher loads: Parley (default) or Telcon, the
#                     telephone console (it also prints the login request the server saw
#                     and the console's first requests)
#   ZT_DEMO_PACKED    the library the release sends packed (default libParley.so, the
#                     meeting library; the others go plain)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

if [ "${1:-}" != "--inside" ]; then
  bash scripts/install-deps.sh
  cmake --preset ci >/dev/null
  # Only what the demo runs: the launcher and its libraries, the local servers and the
  # tools that script them.
  cmake --build --preset ci --target zentor Parley Telcon zt_peer_locator zt_peer_control zt_peer_logserver \
    zt_peer_fileserver zt_media_relay zt_peer_query zt_update_release
  # An X server (and the audio daemon) around the run, ended afterwards.
  exec bash scripts/with-test-env.sh bash "$repo/scripts/run-demo.sh" --inside
fi

bin=${ZT_DEMO_BIN:-$repo/build/ci/bin}
. "$repo/tests/peers/meeting-run.sh"
work=${ZT_DEMO_DIR:-$repo/build/demo}
seconds=${ZT_DEMO_SECONDS:-65}
until_keepalive=${ZT_DEMO_UNTIL_KEEPALIVE:-0}
library=${ZT_DEMO_LIBRARY:-Parley}
packed=${ZT_DEMO_PACKED:-libParley.so}
prog=$work/program
peers=$work/peers
rm -rf "$work"
mkdir -p "$prog" "$peers"

run_pid=
cleanup() {
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    (cd "$prog" && ./ZENTORMeeting -ldtype=$library.dll -stop) >/dev/null 2>&1 || true
    for _ in $(seq 1 100); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$run_pid" 2>/dev/null && kill -KILL "$run_pid" 2>/dev/null
  fi
  ZT_PEERS_BIN=$bin bash "$repo/tests/peers/peers.sh" stop "$peers"
}
trap cleanup EXIT

env_value() { sed -n "s/^$1=//p" "$peers/peers.env"; }

# One line per thread of the run (and of its child processes): "pid/tid name wake-ups",
# where wake-ups are the times the thread went to sleep so far.
thread_wakeups() {
  local pids pid
  pids="$run_pid $(pgrep -P "$run_pid" 2>/dev/null || true)"
  for pid in $pids; do
    # One grep over every thread's status file: a snapshot costs a few processes, not
    # one per thread, so the per-second snapshots stay cheap on a busy machine.
    grep -H -E '^(Name|voluntary_ctxt_switches):' /proc/"$pid"/task/*/status 2>/dev/null |
      awk -v pid="$pid" -F'\t' '{
          split($1, path, "/"); id = path[5]
          if ($1 ~ /:Name:$/) name[id] = $2; else count[id] = $2
        }
        END { for (id in count) print pid "/" id, (id in name ? name[id] : "?"), count[id] }'
  done
}

ZT_PEERS_BIN=$bin bash "$repo/tests/peers/peers.sh" start "$peers"
router_port=$(env_value ROUTER_PORT)
script_proxy=$(env_value SCRIPT_PROXY)
echo "run-demo: router on 127.0.0.1:$router_port, media relay on 127.0.0.1:$(env_value MEDIA_PORT)," \
  "portal stub on $(env_value WEBSVR)"

# A desktop home of the demo's own: the "ztmt:" registration goes there, never into the
# user's own desktop settings.
export XDG_DATA_HOME=$work/xdg/data XDG_CONFIG_HOME=$work/xdg/config
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
export ZENTOR_URL_OPENER=/bin/true

# The release on the update servers (version 1.0.0.2): the launcher, the meeting library
# and the libraries beside it (one of them packed), a new sub-folder, and a file it retires.
old_ver=1.0.0.1
new_ver=1.0.0.2
release=$work/release/Meet
mkdir -p "$release/res" "$work/release/MeetLate"
cp "$bin/ZENTORMeeting" "$bin"/lib*.so "$bin"/lib*.so.[0-9]* "$release/"
meeting_run_copy_files "$bin" "$release"
printf 'Zentor meeting %s\n' "$new_ver" >"$release/res/readme.txt"
printf 'loaded after the meeting started\n' >"$work/release/MeetLate/late.txt"
"$bin/zt_update_release" "$(env_value UPDATE_ROOT)" "$new_ver" Meet "$release" \
  --start "ZENTORMeeting -ldtype=Parley.dll -start /WAITIDLE" --zf7z "$packed" --delete retired.txt \
  --delay MeetLate >/dev/null

# The older installation: the launcher and the libraries of the build, an outdated
# meeting library and packed library, a file the new version retires.
cp "$bin/ZENTORMeeting" "$bin"/lib*.so "$bin"/lib*.so.[0-9]* "$prog/"
meeting_run_copy_files "$bin" "$prog"
printf 'outdated meeting library\n' >"$prog/libParley.so"
printf 'outdated library\n' >"$prog/$packed"
printf 'retired\n' >"$prog/retired.txt"
printf '[VER]\nVer=%s\nINIVer=2\n[Meet_V2]\nStartCmd=ZENTORMeeting -ldtype=Parley.dll -start /WAITIDLE\n' \
  "$old_ver" >"$prog/UpdateInfo.ini"
# The stock router answers under its instance name; the log stays at detail level. The
# start without arguments below opens the portal's entrance page (through the opener set
# above), not the login window, which would wait for a user.
printf '[CFG]\nrouterIdentity=Access/router\ndesktopStartType=0\n' >"$prog/TestCfg.ini"
# The demo's servers listen on loopback, which only the settings trust.
printf '[CFG]\nLanguage=en_US\nTrustedServers=127.0.0.1\n' >"$prog/UserCfg.ini"

# The web server's answer to the meeting link: the meeting's parameters, the update
# servers and the version to run.
nick=$(printf 'Demo user' | od -An -tx1 | tr -d ' \n')
params="-ACSSVR=$(env_value ACSSVR)
-MEET=4321;demo-key
-ACNT=77;1;demo;$nick
-DOMAIN=5
-BZTYPE=0
-MEETTYPE=Meet
-SPVER=$new_ver
-UPDSVR=$(env_value UPDSVR)
-LOGCFG=1;127.0.0.1:0:$(env_value PORTAL_PORT)
-PHONBK=$(env_value PORTAL_URL)/
"
if [ "${ZT_DEMO_TUNNEL:-0}" = 1 ]; then
  params="$params-TUNNEL=1
-WEBSVR=$(env_value WEBSVR)
"
fi
reply="ztmt:$(printf '%s' "$params" | base64 -w0)"
python3 - "$(env_value PORTAL_PORT)" "$reply" <<'PY'
import json, sys, urllib.request
rule = {"path": "/servlet/getClientAccKey", "status": 200, "body": sys.argv[2]}
urllib.request.urlopen(urllib.request.Request("http://127.0.0.1:%s/__stub/script" % sys.argv[1],
                                              data=json.dumps(rule).encode(), method="POST")).read()
PY

if [ "$library" = Parley ]; then
# The first start of the launcher makes it the desktop's handler of "ztmt:" links.
(cd "$prog" && ./ZENTORMeeting) >/dev/null 2>&1 || true
echo "run-demo: ztmt: links open $(xdg-mime query default x-scheme-handler/ztmt)"

# What a web page hands the browser: the meeting and its web server.
link="ztmt:$(printf -- '-WEBSVR=%s\n-MEET=4321;demo-key\n-MEETTYPE=Meet\n-UPTP=0\n' "$(env_value WEBSVR)" | base64 -w0)"
echo "run-demo: opening the meeting link (display $DISPLAY)"
xdg-open "$link" >"$work/xdg-open.out" 2>&1 &
# The progress window while the update runs.
for _ in $(seq 1 100); do
  grep -q "Querying\|update file path" "$prog/log/ZTMeeting.log" 2>/dev/null && break
  sleep 0.05
done
if command -v import >/dev/null; then
  import -window root "$work/update-window.png" 2>/dev/null && echo "run-demo: screenshot $work/update-window.png"
fi
for _ in $(seq 1 600); do
  grep -q "Update Process exit(" "$prog/log/ZTMeeting.log" 2>/dev/null && break
  sleep 0.1
done
echo "---- update run ----"
grep -E "mainDir ver|Server ver|files has been completed|run new update|Start main exe|Update Process exit|untrusted|failed" \
  "$prog/log/ZTMeeting.log" | sed 's/^\[[^]]*\]//' || true
echo "installed version: $(sed -n 's/^Ver=//p' "$prog/UpdateInfo.ini" | head -1); res/readme.txt: $(cat "$prog/res/readme.txt" 2>/dev/null)"
[ -e "$prog/retired.txt" ] && echo "run-demo: retired.txt was not deleted" >&2
if grep -q "demo-key" "$prog"/log/* 2>/dev/null; then
  echo "run-demo: a log holds the meeting key" >&2
  exit 1
fi

for _ in $(seq 1 100); do
  run_pid=$(pgrep -f -- "^$prog/ZENTORMeeting -ldtype=Parley.dll -start" | head -1 || true)
  [ -n "$run_pid" ] && break
  sleep 0.1
done
[ -n "$run_pid" ] || echo "run-demo: the meeting run did not start" >&2
else
  # The telephone console is not started through a meeting link.
  (umask 077 && printf '%s' "$reply" >"$prog/meetinfo")
echo "run-demo: starting the meeting run (display $DISPLAY)"
(cd "$prog" && exec ./ZENTORMeeting -ldtype=$library.dll -start) >"$work/run.out" 2>&1 &
run_pid=$!
# "-stop" ends the run by a kill: no job report from this shell.
disown "$run_pid"
fi
log=$prog/log/ZTMeeting.log

logged_in=0
for _ in $(seq 1 300); do
  if grep -q "login success!" "$log" 2>/dev/null; then logged_in=1; break; fi
  kill -0 "$run_pid" 2>/dev/null || break
  sleep 0.1
done
wakeup_report=
# Wake-ups a second of the whole idle run (all its threads), in any 10 s window, less the
# main thread's own timers (the 100 ms level timer and the one-second timers), judged as the
# idle benchmark judges its row (which also counts the sound server's threads).
wakeup_timers=11
wakeup_goal=12
wakeups_met=no
if [ $logged_in -eq 1 ]; then
  if [ "$until_keepalive" = 1 ]; then
    echo "run-demo: logged in; staying in the meeting until the first keep-alive, at most $seconds s"
  else
    echo "run-demo: logged in; staying in the meeting for $seconds s"
  fi
  # The first seconds after the login still carry start-up work; the idle count begins after them.
  settle=$(( seconds > 10 ? 5 : 0 ))
  for _ in $(seq 1 "$settle"); do
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 1
  done
  # A snapshot of every thread's wake-ups each second; each 10 s window between two
  # snapshots is judged on its own, the whole stretch names the busiest threads.
  last=-1
  for i in $(seq 0 $(( seconds - settle ))); do
    if [ "$i" -gt 0 ]; then
      kill -0 "$run_pid" 2>/dev/null || break
      sleep 1
    fi
    date +%s.%N >"$work/wakeups.$i.time"
    thread_wakeups >"$work/wakeups.$i"
    last=$i
    if [ "$until_keepalive" = 1 ] &&
      [ "$("$bin/zt_peer_query" "$script_proxy" count keepAlive 2>/dev/null || echo 0)" -ge 1 ] 2>/dev/null; then
      echo "run-demo: the control server counted a keep-alive after $(( settle + i )) s in the meeting"
      break
    fi
  done
  # "id name count" lines of what each thread added between snapshots $1 and $2; a thread
  # that started in between counts from zero, one that ended is not counted.
  wakeup_deltas() {
    awk 'NR == FNR { before[$1] = $3; next }
      { d = $3 - ($1 in before ? before[$1] : 0); if (d > 0) print $1, $2, d }' \
      "$work/wakeups.$1" "$work/wakeups.$2"
  }
  span_of() { awk -v a="$(cat "$work/wakeups.$1.time")" -v b="$(cat "$work/wakeups.$2.time")" 'BEGIN { print b - a }'; }
  window=10
  worst=
  if [ "$last" -ge "$window" ]; then
    for a in $(seq 0 $(( last - window ))); do
      b=$(( a + window ))
      rate=$(wakeup_deltas "$a" "$b" | awk -v span="$(span_of "$a" "$b")" '{ t += $3 } END { printf "%.1f", t / span }')
      worst=$(awk -v w="${worst:-0}" -v r="$rate" 'BEGIN { print (r > w ? r : w) }')
    done
  fi
  if [ "$last" -gt 0 ]; then
    deltas=$(wakeup_deltas 0 "$last")
    span=$(span_of 0 "$last")
    wakeup_report=$(printf '%s\n' "$deltas" | awk -v span="$span" -v worst="${worst:-?}" -v goal="$wakeup_goal" -v timers="$wakeup_timers" '
      { total += $3 }
      END {
        printf "idle wake-ups: %.1f per second over %.0f s, at most %s in any 10 s window", total / span, span, worst
        beyond = worst == "?" ? "?" : sprintf("%.1f", worst - timers)
        printf "; beyond the main thread'"'"'s %d timer wake-ups a second: %.1f, at most %s (goal: at most %s)", timers, total / span - timers, beyond, goal
      }'
      printf '%s\n' "$deltas" | sort -k3 -nr | head -5 |
        awk -v span="$span" 'NF == 3 { printf "\n  %-24s %-16s %.1f/s", $1, $2, $3 / span }')
    if [ -z "$worst" ]; then
      wakeups_met="not judged (idle stretch under $window s)"
    elif awk -v w="$worst" -v t="$wakeup_timers" -v g="$wakeup_goal" 'BEGIN { exit !(w - t <= g) }'; then
      wakeups_met=yes
    fi
  fi
fi

if command -v import >/dev/null; then
  import -window root "$work/meeting-run.png" 2>/dev/null && echo "run-demo: screenshot $work/meeting-run.png"
fi

echo "---- what happened ----"
grep -E "\[Login\] login success! termid|\[Login\] tunnel svr selected|run window:|sysmsg:|\[Login\] connection err" "$log" || true
keepalives=$("$bin/zt_peer_query" "$script_proxy" count keepAlive || echo "?")
logins=$("$bin/zt_peer_query" "$script_proxy" logins || echo "?")
echo "control server: $logins login(s), $keepalives keep-alive(s)"
if [ "$library" = Telcon ]; then
  echo "the console's login request as the server received it:"
  "$bin/zt_peer_query" "$script_proxy" lastlogin || true
  for op in locate getInviteMembers getPSTNHostActor AudioCtrl.getMusicList; do
    echo "  $op: $("$bin/zt_peer_query" "$script_proxy" count "$op" || echo "?")"
  done
fi
[ -n "$wakeup_report" ] && echo "$wakeup_report"
echo "idle wake-up goal met: $wakeups_met"
running=no
kill -0 "$run_pid" 2>/dev/null && running=yes
echo "meeting run still running: $running"

(cd "$prog" && ./ZENTORMeeting -ldtype=$library.dll -stop) >/dev/null 2>&1 || true
for _ in $(seq 1 100); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$run_pid" 2>/dev/null; then
  echo "run-demo: the meeting run did not end on -stop" >&2
  exit 1
fi
echo "run-demo: the meeting run ended on -stop; log in $prog/log/"
[ $logged_in -eq 1 ] && [ "$running" = yes ] && [ "$keepalives" != "?" ] && [ "$keepalives" -ge 1 ]
