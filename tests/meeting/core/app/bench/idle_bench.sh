#!/usr/bin/env bash
# How often a logged-in, idle meeting run wakes up: starts the local test servers and one
# meeting run through the launcher, as a user starts it, waits for its login and lets it
# settle, then counts every thread's wake-ups (the times it went to sleep: voluntary
# context switches) of the run and of the sound server it talks to, once a second over
# the measured stretch. Prints the rate of the whole (run and sound server), its worst
# 10 s window and its busiest threads, then the result line
# "bench idle_wakeups baseline=- ratio=<per second>/s goal=<=12.00/s pass=yes|no".
# Built into build/ci/bin by CMake; run by scripts/bench-all.sh, or by hand:
#   bash scripts/with-test-env.sh build/ci/bin/idle_bench [--seconds S] [--no-sound-server]
# The row is the whole beyond what the main thread's own timers ask: the speak-mode
# selector's 100 ms level timer and the one-second timers, 11 a second, are taken off the
# main thread's count (its wake-ups beyond 11 a second count). Goal: at most 12 a second.
# --no-sound-server: the run finds no sound server (PULSE_SERVER names a socket nobody
# serves); the row "idle_wakeups_no_sound_server" is the run's whole rate, goal at most
# 40 a second. Exit status 1 when the goal is missed or the run did not log in.
set -uo pipefail
repo=@ZT_SOURCE_DIR@
bin=$(cd "$(dirname "$0")" && pwd)
seconds=60
settle=10
goal=12
row=idle_wakeups
no_server=
# The main thread's timers: ten level ticks and the one-second timers.
main_timers=11
while [ "$#" -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --no-sound-server) no_server=1; goal=40; row=idle_wakeups_no_sound_server; main_timers=0; shift ;;
    *) echo "usage: idle_bench [--seconds S] [--no-sound-server]" >&2; exit 2 ;;
  esac
done
. "$repo/tests/peers/meeting-run.sh"
work=$(mktemp -d /tmp/zt-idle-bench.XXXXXX)
cleanup() {
  meeting_run_stop "$work/run" >/dev/null 2>&1
  ZT_PEERS_BIN=$bin "$repo/tests/peers/peers.sh" stop "$work/peers" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

peers_start "$repo" "$bin" "$work/peers" || exit 1
[ -n "$no_server" ] && export PULSE_SERVER=unix:$work/no-sound-server
meeting_run_start "$bin" "$work/run" 100 Idler "$ACSSVR" 4471
if ! meeting_run_wait_login "$work/run" 120; then
  echo "idle_bench: the meeting run did not log in" >&2
  exit 1
fi
run_pid=$(cat "$work/run/run.pid")
# The first seconds after the login still carry start-up work.
sleep "$settle"

# The sound server the run talks to wakes for the run too (its streams): counted with it.
# Ours (with-own-sound-server.sh) keeps its process id in the runtime folder.
sound_pid=
if [ -z "$no_server" ] && [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -r "$XDG_RUNTIME_DIR/pulse/pid" ]; then
  sound_pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid")
  kill -0 "$sound_pid" 2>/dev/null || sound_pid=
fi
# "pid/tid name wake-ups" for every thread of the run, of its child processes and of the
# sound server.
thread_wakeups() {
  local pid
  for pid in $run_pid $(pgrep -P "$run_pid" 2>/dev/null || true) $sound_pid; do
    grep -H -E '^(Name|voluntary_ctxt_switches):' /proc/"$pid"/task/*/status 2>/dev/null |
      awk -v pid="$pid" -F'\t' '{
          split($1, path, "/"); id = path[5]
          if ($1 ~ /:Name:$/) name[id] = $2; else count[id] = $2
        }
        END { for (id in count) print pid "/" id, (id in name ? name[id] : "?"), count[id] }'
  done
}
for i in $(seq 0 "$seconds"); do
  [ "$i" -gt 0 ] && sleep 1
  if ! kill -0 "$run_pid" 2>/dev/null; then
    echo "idle_bench: the meeting run ended while idle" >&2
    exit 1
  fi
  date +%s.%N >"$work/at.$i"
  thread_wakeups >"$work/wakeups.$i"
done

# What each thread added between snapshots $1 and $2 ("id name count"); a thread that
# began in between counts from zero, one that ended is not counted.
deltas() {
  awk 'NR == FNR { before[$1] = $3; next }
    { d = $3 - ($1 in before ? before[$1] : 0); if (d > 0) print $1, $2, d }' "$work/wakeups.$1" "$work/wakeups.$2"
}
span() { awk -v a="$(cat "$work/at.$1")" -v b="$(cat "$work/at.$2")" 'BEGIN { print b - a }'; }
rate() { deltas "$1" "$2" | awk -v s="$(span "$1" "$2")" '{ t += $3 } END { printf "%.2f", t / s }'; }
worst=0
for a in $(seq 0 $((seconds - 10))); do
  worst=$(awk -v w="$worst" -v r="$(rate "$a" $((a + 10)))" 'BEGIN { print (r > w ? r : w) }')
done
total=$(rate 0 "$seconds")
# The main thread: the thread whose id is the run's process id.
main=$(deltas 0 "$seconds" | awk -v id="$run_pid/$run_pid" -v s="$(span 0 "$seconds")" \
  '$1 == id { printf "%.2f", $3 / s; found = 1 } END { if (!found) print 0 }')
figure=$(awk -v t="$total" -v m="$main" -v k="$main_timers" 'BEGIN { printf "%.2f", t - (m < k ? m : k) }')
echo "idle meeting run: $total wake-ups a second over $seconds s (after $settle s of settling)," \
  "the sound server's included (${sound_pid:-none counted}), at most $worst in a 10 s window;" \
  "the main thread $main; busiest threads:"
deltas 0 "$seconds" | sort -k3 -nr | head -8 |
  awk -v s="$(span 0 "$seconds")" '{ printf "  %-20s %-16s %.2f/s\n", $1, $2, $3 / s }'
pass=$(awk -v t="$figure" -v g="$goal" 'BEGIN { print (t <= g ? "yes" : "no") }')
printf 'bench %s baseline=- ratio=%s/s goal=<=%.2f/s pass=%s\n' "$row" "$figure" "$goal" "$pass"
[ "$pass" = yes ]
