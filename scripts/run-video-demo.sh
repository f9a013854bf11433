#!/usr/bin/env bash
# Camera video between two meeting clients, as a user would see it: starts the local test
# servers (with the media relay), a meeting run through the launcher under Xvfb as "Ann"
# with two synthetic cameras in multi-camera mode, and the headless scenario client as the
# host "Host", which opens Ann's cameras, watches both and writes each camera's newest
# picture as a PNG. Prints what the control server recorded of Ann's cameras.
#
#   scripts/run-video-demo.sh        (build/ci must be built)
#   ZT_DEMO_DIR   work folder (default build/video-demo; emptied first); the pictures go
#                 to $ZT_DEMO_DIR/pictures
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
if [ "${1:-}" != "--inside" ]; then
  exec bash scripts/with-test-env.sh bash "$repo/scripts/run-video-demo.sh" --inside
fi

bin=$repo/build/ci/bin
work=${ZT_DEMO_DIR:-$repo/build/video-demo}
prog=$work/program
peers=$work/peers
rm -rf "$work"
mkdir -p "$prog" "$peers" "$work/pictures" "$work/sync" "$work/host"

run_pid=
host_pid=
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null || true
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    (cd "$prog" && ./ZENTORMeeting -ldtype=Parley.dll -stop) >/dev/null 2>&1 || true
    for _ in $(seq 1 100); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$run_pid" 2>/dev/null && kill -KILL "$run_pid" 2>/dev/null
  fi
  ZT_PEERS_BIN=$bin bash "$repo/tests/peers/peers.sh" stop "$peers"
}
trap cleanup EXIT
env_value() { sed -n "s/^$1=//p" "$peers/peers.env"; }

ZT_PEERS_BIN=$bin ZT_PEERS_SCENARIO=$repo/tests/meeting/video/scenarios/host-server.scenario \
  bash "$repo/tests/peers/peers.sh" start "$peers"
acssvr=$(env_value ACSSVR)

# Ann: the launcher and the meeting library, two synthetic cameras, both in use.
cp "$bin/ZENTORMeeting" "$bin"/lib*.so "$bin"/lib*.so.[0-9]* "$prog/"
printf '[CFG]\nrouterIdentity=Access/router\nsyntheticCamera=2\n' >"$prog/TestCfg.ini"
printf '[CFG]\nmultiCamera=1\nvideoDevSetEx=synthetic:camera;synthetic:camera2\n' >"$prog/UserCfg.ini"
nick=$(printf 'Ann' | od -An -tx1 | tr -d ' \n')
params="-ACSSVR=$acssvr
-MEET=4321;demo-key
-ACNT=101;1;demo;$nick
-DOMAIN=5
-BZTYPE=0
"
(umask 077 && printf 'ztmt:%s' "$(printf '%s' "$params" | base64 -w0)" >"$prog/meetinfo")
(cd "$prog" && exec ./ZENTORMeeting -ldtype=Parley.dll -start) >"$work/run.out" 2>&1 &
run_pid=$!
disown "$run_pid"

# Host: the headless client.
"$bin/zt_member_client" --router-port "$(env_value ROUTER_PORT)" --acssvr "$acssvr" --meet 4321 \
  --member-id 102 --name Host --home "$work/host" --sync "$work/sync" --pictures "$work/pictures" \
  --scenario "$repo/tests/meeting/video/scenarios/host.scenario" >"$work/host.out" 2>"$work/host.err" &
host_pid=$!

for _ in $(seq 1 1800); do
  [ -e "$work/sync/host-done" ] && break
  grep -q '^FAILED' "$work/host.out" 2>/dev/null && break
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.1
done
cat "$work/host.out"
echo "---- what the control server recorded of Ann's cameras ----"
"$bin/zt_peer_query" "$(env_value SCRIPT_PROXY)" requests | grep -E 'VideoCtrl\.(setCameraNumberNumber|setMultiCameras|startVideoEx|batchSubscribeVideo)' || true
grep -E "\[Video\].*(devinfo, LUUID|ss_updateStatus|ss_enableUpload|setMultiCamera)" "$prog/log/ZTMeeting.log" | head -20 || true
touch "$work/sync/quit"
if [ -e "$work/sync/host-done" ]; then
  echo "run-video-demo: pictures in $work/pictures:"
  ls -l "$work/pictures"
else
  echo "run-video-demo: the host did not finish" >&2
  exit 1
fi
