#!/usr/bin/env bash
# Stages a program folder from which a meeting is run by hand: the launcher, every library
# it loads (meeting, console, conversion and the outside libraries), the printer manager,
# the catalogues and sounds, all from the build. Given the folder of running local test
# servers (tests/peers/peers.sh start PEERS), it also writes the folder's "meetinfo" (mode
# 0600) and "TestCfg.ini" for them, so that the run logs in at once.
#
#   scripts/stage-run.sh DIR [PEERS [MEMBER_ID [NICKNAME [MEETING_ID;KEY]]]]
#   scripts/stage-run.sh --portal DIR PEERS [MEMBER_ID [NICKNAME [MEETING_ID;KEY]]]
#
# Defaults: member 1001 "Ann" in meeting "4321;hand-key". The build's programs come from
# build/ci/bin (ZT_STAGE_BIN overrides it). Then, in DIR:
#   ./ZENTORMeeting -ldtype=Parley.dll -start     (Telcon.dll: the telephone console)
#   ./ZENTORMeeting -ldtype=Parley.dll -stop
# With --portal the folder is an installation reached through the login window instead:
# no "meetinfo"; the installed version's description, published on the update servers of
# PEERS as well, so that "Enter" finds it; and the portal stub of PEERS scripted with one
# running meeting in the account's list, its link for "Enter" and "Create net Meeting",
# and the meeting's parameters for the update run. It prints the command that opens the
# login window (docs/login-window.md walks the rest).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
usage() { sed -n '2,21s/^# \{0,1\}//p' "$0" >&2; exit 2; }
portal=
[ "${1:-}" = --portal ] && { portal=1; shift; }
[ $# -ge 1 ] || usage
[ -z "$portal" ] || [ $# -ge 2 ] || usage
prog=$1 peers=${2:-} member=${3:-1001} nick=${4:-Ann} meet=${5:-4321;hand-key}
bin=${ZT_STAGE_BIN:-$repo/build/ci/bin}
[ -x "$bin/ZENTORMeeting" ] || { echo "stage-run: no launcher in $bin (build first: cmake --build --preset ci)" >&2; exit 1; }
. "$repo/tests/peers/meeting-run.sh"
meeting_run_stage "$bin" "$prog"
if [ -n "$portal" ]; then
  env_of() { sed -n "s/^$1=//p" "$peers/peers.env" 2>/dev/null; }
  acssvr=$(env_of ACSSVR) portal_url=$(env_of PORTAL_URL) updsvr=$(env_of UPDSVR) root=$(env_of UPDATE_ROOT)
  [ -n "$acssvr" ] && [ -n "$portal_url" ] && [ -n "$updsvr" ] ||
    { echo "stage-run: $peers/peers.env names no access, portal or update server (started without --no-portal?)" >&2; exit 1; }
  version=1.0.0.1
  start_cmd="ZENTORMeeting -ldtype=Parley.dll -start /WAITIDLE"
  rm -f "$prog/meetinfo"
  # The installed version on the update servers: the update run finds its description and
  # the files it has, and starts the meeting without downloading.
  "$bin/zt_update_release" "$root" "$version" Meet "$prog" --start "$start_cmd" >/dev/null
  printf '[VER]\nVer=%s\nINIVer=2\n[Meet_V2]\nStartCmd=%s\n' "$version" "$start_cmd" >"$prog/UpdateInfo.ini"
  # The stock router answers under its instance name.
  printf '[CFG]\nrouterIdentity=Access/router\n' >"$prog/TestCfg.ini"
  hexnick=$(printf '%s' "$nick" | od -An -tx1 | tr -d ' \n')
  link="ztmt:$(printf -- '-WEBSVR=%s\n-MEET=%s\n-MEETTYPE=Meet\n-UPTP=0\n' "${portal_url#http://}" "$meet" | base64 -w0)"
  params="-ACSSVR=$acssvr
-MEET=$meet
-ACNT=$member;1;run$member;$hexnick
-DOMAIN=5
-BZTYPE=0
-MEETTYPE=Meet
-SPVER=$version
-UPDSVR=$updsvr
-PHONBK=$portal_url
"
  python3 - "$portal_url" "$link" "ztmt:$(printf '%s' "$params" | base64 -w0)" "${meet%%;*}" "$member" "$nick" <<'PY'
import json, sys, time, urllib.request
url, link, params, meeting, member, nick = sys.argv[1:7]
now = int(time.time())
listed = {"ID": int(meeting), "StartTime": now - 300, "NeedPswd": 0, "MeetStatus": 1,
          "Subject": "Staged meeting", "HostName": nick, "MemberCount": 1, "Size": 10}
login = {"RspCode": 0, "AccountInfo": {"MemberID": int(member), "MemberType": 1, "NickName": nick, "Role": 1},
         "MeetList": [listed]}
started = json.dumps({"RspCode": 0, "ZTMTStr": link})
for path, body in (("/servlet/ClientLogin", json.dumps(login)), ("/servlet/ClientStartMeet", started),
                   ("/servlet/ClientStartMeet2", started), ("/servlet/ClientCreateNetMeet", started),
                   ("/servlet/getClientAccKey", params)):
    rule = {"path": path, "status": 200, "body": body}
    urllib.request.urlopen(urllib.request.Request(url + "/__stub/script", data=json.dumps(rule).encode(),
                                                  method="POST")).read()
PY
  echo "stage-run: $prog is ready; open the login window with: cd $prog && ./ZENTORMeeting"
  echo "stage-run: in its Advanced Settings give the server $portal_url, then log in with any account"
  exit 0
fi
if [ -n "$peers" ]; then
  acssvr=$(sed -n 's/^ACSSVR=//p' "$peers/peers.env" 2>/dev/null)
  [ -n "$acssvr" ] || { echo "stage-run: $peers/peers.env names no access server (are the servers started?)" >&2; exit 1; }
  PORTAL_URL=$(sed -n 's/^PORTAL_URL=//p' "$peers/peers.env") \
    meeting_run_write_meetinfo "$prog" "$member" "$nick" "$acssvr" "$meet"
fi
echo "stage-run: $prog is ready: cd $prog && ./ZENTORMeeting -ldtype=Parley.dll -start"
