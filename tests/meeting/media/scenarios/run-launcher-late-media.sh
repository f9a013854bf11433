#!/usr/bin/env bash
# A film played to all and joined late, as a participant who comes late meets it: the local
# test servers with the media relay, the scenario client "Ann" (presenter) playing a
# generated clip from the "Media Sharing" page, and only then the meeting run "Bob" logging
# in through the launcher. His run must decode the film (its log counts the pictures),
# follow Ann to that page, show the clip's picture there, not a flat one, and hear of the
# stop.
#
#   tests/meeting/media/scenarios/run-launcher-late-media.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (the run's log, Ann's output, the screenshots).
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" latemedia
meet=4334
pictures=$work/pictures
mkdir -p "$pictures"
scenario_need xdotool import convert ffmpeg

# The clip: testsrc's bars and counter, no sound, long enough to play on while Bob logs in.
ffmpeg -v error -f lavfi -i testsrc=size=640x360:rate=25 -t 180 -c:v libx264 -preset veryfast \
  -pix_fmt yuv420p "$pictures/clip.mp4" || { echo "ffmpeg could not make the clip" >&2; exit 1; }

scenario_peers "$here/late-server.scenario"
scenario_client ann 101 zt_member_client --acssvr "$ACSSVR" --pictures "$pictures" \
  --scenario "$here/late-ann.scenario"
shot() { import -window root "$work/shots/$1.png"; }
# The spread of the screen's grey levels in the square of SIDE around x y (0 flat, 0.5 most).
spread_at() { # x y side
  import -window root png:- 2>/dev/null |
    convert - -crop "$3x$3+$(($1 - $3 / 2))+$(($2 - $3 / 2))" -colorspace gray -format '%[fx:standard_deviation]' info: 2>/dev/null
}

steps() {
  scenario_waited playing 120 || { fail "Ann's playback did not start"; return; }
  scenario_runs bob:102
  log=$(meeting_run_log "$work/bob")
  scenario_logged "$log" 'decoded 200 frames, termID:' 120 || { shot no-film; fail "Bob's run decoded no film"; return; }
  local p s moving=
  # The login's answer names the page the presenter shows: Bob's window opens it.
  p=$(meeting_run_place_wait "$work/bob" "Media page" mediaPicFrame) || { shot no-page; fail "Bob's run did not show the media page"; return; }
  read -r px py <<<"$p"
  for _ in $(seq 1 100); do
    s=$(spread_at "$px" "$py" 160)
    awk -v s="${s:-0}" 'BEGIN { exit !(s > 0.1) }' && { moving=1; break; }
    sleep 0.2
  done
  shot picture
  [ -n "$moving" ] || fail "Bob's page shows a flat picture (spread ${s:-none})"
  touch "$work/sync/bob-watched"
  scenario_waited stopped 90 || { fail "Ann did not stop"; return; }
  scenario_logged "$log" 'notifyStopPlayMedia' 60 || fail "Bob did not hear of the stop"
}
steps
# After a failed step too: Ann's scenario ends without waiting for the mark.
touch "$work/sync/bob-watched"
scenario_client_wait ann || fail "Ann's scenario failed"
echo "== Ann"
cat "$work/ann.out"
echo "== Bob's media lines"
grep -aE 'getMediaInfo|setSubscribeMedia|notify(Start|Stop)PlayMedia|decoded [0-9]+ frames|Media page: "mediaPicFrame"' "${log:-/dev/null}" |
  sed 's/^[^]]*\] //' | tail -n 20
exit $rc
