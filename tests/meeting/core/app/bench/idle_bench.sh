#!/usr/bin/env bash
# How often a logged-in, idle meeting run wakes up: starts the local test servers and one
# meeting run through the launcher, as a user starts it, waits for its login and lets it
# settle, then counts every thread's wake-ups (the times it went to sleep: voluntary
# context switches) once a second over the measured stretch. Prints the rate of the
# whole run, its worst 10 s window and its busiest threads, then the result line
# "bench idle_wakeups baseline=- ratio=<per second>/s goal=<=2.00/s pass=yes|no".
# Built into build/ci/bin by CMake; run by scripts/bench-all.sh, or by hand:
#   bash scripts/with-test-env.sh build/ci/bin/idle_bench [--seconds S]   (default 60)
# Goal: at most 2 wake-ups a second on the whole. Exit status 1 when it is missed or the
# run did not log in.
set -uo pipefail
repo=@ZT_SOURCE_DIR@
bin=$(cd "$(dirname "$0")" && pwd)
seconds=60
settle=10
goal=2
while [ "$#" -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    *) echo "usage: idle_bench [--seconds S]" >&2; exit 2 ;;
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
meeting_run_start "$bin" "$work/run" 100 Idler "$ACSSVR" 4471
if ! meeting_run_wait_login "$work/run" 120; then
  echo "idle_bench: the meeting run did not log in" >&2
  exit 1
fi
run_pid=$(cat "$work/run/run.pid")
# The first seconds after the login still carry start-up work.
sleep "$settle"

# "pid/tid name wake-ups" for every thread of the run and of its child processes.
thread_wakeups() {
  local pid
  for pid in $run_pid $(pgrep -P "$run_pid" 2>/dev/null || true); do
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
echo "idle meeting run: $total wake-ups a second over $seconds s (after $settle s of settling), at most" \
  "$worst in a 10 s window; busiest threads:"
deltas 0 "$seconds" | sort -k3 -nr | head -6 |
  awk -v s="$(span 0 "$seconds")" '{ printf "  %-20s %-16s %.2f/s\n", $1, $2, $3 / s }'
pass=$(awk -v t="$total" -v g="$goal" 'BEGIN { print (t <= g ? "yes" : "no") }')
printf 'bench idle_wakeups baseline=- ratio=%s/s goal=<=%.2f/s pass=%s\n' "$total" "$goal" "$pass"
[ "$pass" = yes ]
