#!/usr/bin/env bash
# Stages a program folder from which a meeting is run by hand: the launcher, every library
# it loads (meeting, console, conversion and the outside libraries), the printer manager,
# the catalogues and sounds, all from the build. Given the folder of running local test
# servers (tests/peers/peers.sh start PEERS), it also writes the folder's "meetinfo" (mode
# 0600) and "TestCfg.ini" for them, so that the run logs in at once.
#
#   scripts/stage-run.sh DIR [PEERS [MEMBER_ID [NICKNAME [MEETING_ID;KEY]]]]
#
# Defaults: member 1001 "Ann" in meeting "4321;hand-key". The build's programs come from
# build/ci/bin (ZT_STAGE_BIN overrides it). Then, in DIR:
#   ./ZENTORMeeting -ldtype=Parley.dll -start     (Telcon.dll: the telephone console)
#   ./ZENTORMeeting -ldtype=Parley.dll -stop
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { sed -n '2,14s/^# \{0,1\}//p' "$0" >&2; exit 2; }
prog=$1 peers=${2:-} member=${3:-1001} nick=${4:-Ann} meet=${5:-4321;hand-key}
bin=${ZT_STAGE_BIN:-$repo/build/ci/bin}
[ -x "$bin/ZENTORMeeting" ] || { echo "stage-run: no launcher in $bin (build first: cmake --build --preset ci)" >&2; exit 1; }
. "$repo/tests/peers/meeting-run.sh"
meeting_run_stage "$bin" "$prog"
if [ -n "$peers" ]; then
  acssvr=$(sed -n 's/^ACSSVR=//p' "$peers/peers.env" 2>/dev/null)
  [ -n "$acssvr" ] || { echo "stage-run: $peers/peers.env names no access server (are the servers started?)" >&2; exit 1; }
  PORTAL_URL=$(sed -n 's/^PORTAL_URL=//p' "$peers/peers.env") \
    meeting_run_write_meetinfo "$prog" "$member" "$nick" "$acssvr" "$meet"
fi
echo "stage-run: $prog is ready: cd $prog && ./ZENTORMeeting -ldtype=Parley.dll -start"
