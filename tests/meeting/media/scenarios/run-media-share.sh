#!/usr/bin/env bash
# A local video played to the meeting, as users would see and hear it: starts the local
# test servers with the media relay and a private sound server, makes a 60 s 1280x720
# H.264/AAC clip with ffmpeg (a frame counter and a 1 kHz tone), and starts the headless
# scenario client "Ann", who plays it, the meeting run "Bob" through the launcher and the
# scenario client "Cy". Checks:
#   - the pictures flow: Cy decodes 50 of them and Bob's run logs "decoded 200 frames,
#     termID:..." while the clip still plays, each within generous limits (the script
#     prints how fast for the reader; no rate is checked: it is the machine's figure, and
#     the playback's cost is measured by build/ci/bin/media_bench);
#   - Bob's speaker sink carries the clip's tone (1 kHz within 2%);
#   - the control server recorded the playback under the file's base name only;
#   - Ann's seek back to 1 s, pause, resume and stop reach Cy (its picture while paused
#     matches the clip after the seek: its best PSNR against the clip's frames between 1
#     and 6 s is at least ZT_MEDIA_PSNR_DB, default 17 dB, and 2 dB above the best between
#     8 and 20 s, where the playback was before the seek) and Bob (his log's notices).
#
#   tests/meeting/media/scenarios/run-media-share.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, clip, Cy's picture) and prints where it is.
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" media
pictures=$work/pictures
mkdir -p "$pictures"
meet=4332
# A loaded machine can drop a packet of the paused picture's group: its best match then
# lies near 19 dB. The seek check rests on the 2 dB lead over the pictures before it.
psnr_bound=${ZT_MEDIA_PSNR_DB:-17}
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  meeting_run_stop "$work/bob"
}

# The clip: testsrc draws the frame number; the tone fills the sound.
ffmpeg -v error -f lavfi -i testsrc=size=1280x720:rate=25 -f lavfi -i sine=frequency=1000:sample_rate=48000 \
  -t 60 -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -ac 2 "$pictures/clip.mp4" ||
  { echo "ffmpeg could not make the clip" >&2; exit 1; }

peers_start_with_sound "$repo" "$bin" "$work/peers" "$here/server.scenario" "ann bob" || exit 1

PULSE_SERVER=$PULSE PULSE_SINK=spk_bob PULSE_SOURCE=mic_bob \
  meeting_run_start "$bin" "$work/bob" 102 Bob "$ACSSVR" $meet nsMode=-1 rxNsMode=-1
meeting_run_wait_login "$work/bob" 90 || { echo "Bob's run did not log in" >&2; exit 1; }
bob_log=$(meeting_run_log "$work/bob")

client() { # name member-id scenario [environment...]
  local name=$1 id=$2 scenario=$3
  shift 3
  env "$@" "$bin/zt_member_client" --router-port "$ROUTER_PORT" --acssvr "$ACSSVR" --meet $meet \
    --member-id "$id" --name "$name" --home "$work/home-$name" --sync "$work/sync" --pictures "$pictures" \
    --scenario "$here/$scenario" >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
}
# Ann's sound goes through her own devices; Cy needs none.
client Ann 101 ann.scenario PULSE_SERVER="$PULSE" PULSE_SINK=spk_ann PULSE_SOURCE=mic_ann
client Cy 103 cy.scenario -u PULSE_SERVER HUSHWELL_BACKEND=file

waited() { # mark [seconds]
  for _ in $(seq 1 $((${2:-120} * 10))); do
    [ -e "$work/sync/$1" ] && return 0
    grep -qh '^FAILED' "$work"/*.out 2>/dev/null && return 1
    sleep 0.1
  done
  return 1
}

if waited playing 120; then
  start=$(date +%s.%N)
  sound_wait_tone "$PULSE" spk_bob.monitor 1000 2 20 || fail "no 1 kHz tone on Bob's speaker"
  counted=
  for _ in $(seq 1 1200); do
    counted=$(grep -m1 "decoded 200 frames, termID:" "$bob_log" 2>/dev/null) && break
    grep -qh '^FAILED' "$work"/*.out 2>/dev/null && break
    sleep 0.1
  done
  if [ -n "$counted" ]; then
    # From the start of the playback to the log line's own time stamp.
    at=$(date -d "$(echo "$counted" | cut -d' ' -f1,2)" +%s.%N)
    awk -v a="$start" -v b="$at" 'BEGIN { printf "Bob decoded 200 pictures in %.1f s: %.1f a second\n", b - a, 200 / (b - a) }'
    echo "Bob's log: ${counted#*] }"
  else
    fail "Bob's run did not log \"decoded 200 frames\""
  fi
  touch "$work/sync/bob-counted"
else
  fail "Ann's playback did not start"
fi

if waited cy-png 90; then
  size=$(ffprobe -v error -select_streams v -show_entries stream=width,height -of csv=p=0 "$pictures/cy-paused.png" | tr , :)
  best_psnr() { # from seconds: the best PSNR of Cy's picture against the clip's frames then
    ffmpeg -v error -ss "$1" -t "$2" -i "$pictures/clip.mp4" -loop 1 -i "$pictures/cy-paused.png" -filter_complex \
      "[0:v]scale=$size,format=rgb24[clip];[1:v]format=rgb24[cy];[cy][clip]psnr=shortest=1:stats_file=$work/psnr.log" \
      -f null - && awk -F'psnr_avg:' '{ split($2, v, " "); if (v[1] + 0 > best) best = v[1] + 0 } END { print best + 0 }' "$work/psnr.log"
  }
  after=$(best_psnr 1 5)
  before=$(best_psnr 8 12)
  echo "Cy's picture while paused (${size/:/x}): best PSNR against the clip from 1 to 6 s: $after dB" \
    "(bound $psnr_bound dB), from 8 to 20 s: $before dB"
  awk -v a="${after:-0}" -v b="${before:-0}" -v bound="$psnr_bound" 'BEGIN { exit !(a >= bound && a >= b + 2) }' ||
    fail "Cy's picture is not the clip after the seek"
else
  fail "Cy kept no picture of the paused playback"
fi
waited cy-done 60 || fail "Cy did not see the playback stop"
waited stopped 60 || fail "Ann did not stop the playback"

"$bin/zt_peer_query" "$SCRIPT_PROXY" requests >"$work/requests"
touch "$work/sync/quit"
for pid in "${pids[@]}"; do wait "$pid" || fail "a scenario client failed"; done
pids=()
for name in Ann Cy; do
  echo "== $name"
  cat "$work/$name.out"
done
echo "== the control server's media requests"
grep -E 'MediaCtrl\.(startPlayMedia|pausePlayMedia|stopPlayMedia)' "$work/requests" || true
grep -q 'clip\.mp4' < <(grep -E 'MediaCtrl\.startPlayMedia' "$work/requests") || fail "no playback of clip.mp4 recorded"
grep -F "$work" "$work/requests" >/dev/null && fail "a local path reached the server"
echo "== Bob's media lines"
grep -E "notify(Start|Pause|Stop)PlayMedia|decoded [0-9]+ frames" "$bob_log" | sed 's/^[^]]*\] //'
grep -q "notifyPausePlayMedia, operID:[0-9]*, bPause:1" "$bob_log" || fail "Bob did not hear of the pause"
grep -q "notifyPausePlayMedia, operID:[0-9]*, bPause:0" "$bob_log" || fail "Bob did not hear of the resume"
grep -q "notifyStopPlayMedia" "$bob_log" || fail "Bob did not hear of the stop"
exit $rc
