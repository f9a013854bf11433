#!/usr/bin/env bash
# The README's main job without its set-up: scripts/run-demo.sh --inside on the built
# programs, in a work folder of its own, logged in until the control server has counted
# one keep-alive (30 s after the login; at most 45 s). It
# starts the launcher without arguments (the desktop's handler registration), opens the
# meeting link, waits for the update run and the login, and ends the run with "-stop".
#
#   tests/scripts/demo-run.sh [build dir]
# Exit code 0 when the run updated, logged in, stayed logged in and ended on "-stop".
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$repo/build/ci}" && pwd) || exit 1
. "$repo/tests/peers/meeting-run.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-demo-XXXXXX")
export ZT_DEMO_BIN=$build/bin ZT_DEMO_DIR=$work/demo ZT_DEMO_SECONDS=45 ZT_DEMO_UNTIL_KEEPALIVE=1
export ZENTOR_INSTANCE_BLOCK=zt-demo-$$
trap 'rm -rf "$work"; instance_block_remove "$ZENTOR_INSTANCE_BLOCK"' EXIT
# The test servers end with this script, however it ends.
export ZT_PEERS_WATCH_PID=$$
bash "$repo/scripts/with-own-sound-server.sh" bash "$repo/scripts/run-demo.sh" --inside >"$work/out" 2>&1
rc=$?
cat "$work/out"
grep -q "^installed version: 1.0.0.2;" "$work/out" || { echo "FAILED: the update run did not install 1.0.0.2"; exit 1; }
for lib in libParley.so "${ZT_DEMO_PACKED:-libParley.so}"; do
  cmp -s "$build/bin/$lib" "$work/demo/program/$lib" || { echo "FAILED: the update run did not install $lib"; exit 1; }
done
[ "$rc" -eq 0 ] || { echo "FAILED: run-demo exited $rc"; tail -20 "$work/demo/program/log/ZTMeeting.log"; exit 1; }
# A healthy start and run log no error: an error line on every start teaches operators to
# ignore errors.
errors=$(grep -E '^[0-9-]+ [0-9:.]+ [0-9]+ ERR |^\[[^]]*\]\[ERR\]' "$work/demo/program/log/ZTMeeting.log")
[ -z "$errors" ] || { echo "FAILED: the healthy run logged errors:"; echo "$errors"; exit 1; }
echo "demo-run: passed"
