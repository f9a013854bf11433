#!/usr/bin/env bash
# What a still share costs the sharer: starts the local test servers with the media relay,
# the meeting run "Ann" (host and presenter) through the launcher on a 1920x1080 X display
# of its own and the headless viewer "Bob" on a second one, clicks Ann's "Screen Sharing"
# tab and "Start sharing" where her log says they lie, waits until Bob sees her screen and
# the share has settled, then reads the run's CPU (user and system, every thread) and its
# capture thread's from /proc over the measured stretch while nothing on the screen moves.
# Prints both in % of a core after the share's last frame summaries, then the result
# lines "bench share_still.cpu baseline=- ratio=<%> goal=<=5.00% pass=yes|no" (the whole
# run) and "bench share_still.capture ..." (the capture thread alone, the same goal).
# Built into build/ci/bin by CMake; run by scripts/bench-all.sh, or by hand:
#   bash scripts/with-test-env.sh build/ci/bin/share_still_bench [--seconds S]   (default 20)
# The viewer and the servers run on BENCH_PEER_CPUS when it is set (they stand for other
# computers). Exit status 1 when the goal is missed or the share did not reach Bob.
set -uo pipefail
repo=@ZT_SOURCE_DIR@
here=$repo/tests/meeting/screenshare/scenarios
seconds=20
settle=10
goal=5
while [ "$#" -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    *) echo "usage: share_still_bench [--seconds S]" >&2; exit 2 ;;
  esac
done
. "$repo/tests/peers/meeting-run.sh"
build=$(cd "$(dirname "$0")/.." && pwd)
peer_cpus=${BENCH_PEER_CPUS:-}
scenario_begin "$repo" "$build" sharestill
meet=4347
scenario_need xdotool

scenario_displays 1920x1080 a b
export DISPLAY=$display_a
# The servers start on the other computers' cores, the run on this script's own.
own_cpus=$(taskset -pc $$ | sed 's/.*: //')
[ -n "$peer_cpus" ] && taskset -pc "$peer_cpus" $$ >/dev/null
scenario_peers "$here/share-run.scenario"
taskset -pc "$own_cpus" $$ >/dev/null
scenario_runs ann:101
log=$(meeting_run_log "$work/ann")
pid=$(cat "$work/ann/run.pid")
cat >"$work/bob.scenario" <<'SCEN'
login
wait members Ann,Bob timeout=90000
mark bob-ready
wait sharing yes timeout=120000
wait sharecolour !#0000ff 48 timeout=60000
mark saw-screen
wait mark measured timeout=600000
SCEN
DISPLAY=$display_b scenario_client bob 102 zt_member_client --acssvr "$ACSSVR" --scenario "$work/bob.scenario"
[ -n "$peer_cpus" ] && taskset -pc "$peer_cpus" "$bob_pid" >/dev/null

if ! { scenario_waited bob-ready 120 &&
  meeting_run_click_place_until "$work/ann" "Share page" titleTab 'Share page: "startShareBtn"' &&
  meeting_run_click_place_until "$work/ann" "Share page" startShareBtn 'Start screen share\.\.\.' &&
  scenario_waited saw-screen 90; }; then
  echo "share_still_bench: the share did not reach Bob" >&2
  exit 1
fi
# The pointer rests in a corner of the screen, away from every button.
meeting_run_pointer_to 1900 1060
sleep "$settle"

# Clock ticks of the run's whole process, and of its capture thread.
process_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
capture_ticks() {
  local t
  for t in /proc/"$pid"/task/*; do
    [ "$(cat "$t/comm" 2>/dev/null)" = ScreenCatch ] && awk '{ print $14 + $15 }' "$t/stat"
  done | awk '{ s += $1 } END { print s + 0 }'
}
hz=$(getconf CLK_TCK)
p0=$(process_ticks) c0=$(capture_ticks) t0=$(date +%s.%N)
sleep "$seconds"
p1=$(process_ticks) c1=$(capture_ticks) t1=$(date +%s.%N)
touch "$work/sync/measured"
kill -0 "$pid" 2>/dev/null || { echo "share_still_bench: Ann's run ended" >&2; exit 1; }
grep -a 'Screen frames sent in' "$log" | tail -n 2 | sed 's/^[^]]*\] /  /'
read -r whole capture <<<"$(awk -v p="$((p1 - p0))" -v c="$((c1 - c0))" -v hz="$hz" -v a="$t0" -v b="$t1" \
  'BEGIN { s = b - a; printf "%.2f %.2f", 100 * p / hz / s, 100 * c / hz / s }')"
echo "still 1920x1080 share over $seconds s: the sharer's run $whole % of a core, its capture thread" \
  "$capture %; the share's last frame summaries above"
for row in cpu:$whole capture:$capture; do
  pass=$(awk -v v="${row#*:}" -v g="$goal" 'BEGIN { print (v <= g ? "yes" : "no") }')
  printf 'bench share_still.%s baseline=- ratio=%s%% goal=<=%.2f%% pass=%s\n' "${row%%:*}" "${row#*:}" "$goal" "$pass"
  [ "$pass" = yes ] || rc=1
done
exit $rc
