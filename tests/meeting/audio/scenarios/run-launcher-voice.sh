#!/usr/bin/env bash
# Speech between two meeting runs started through the launcher, as users would hear it:
# starts the local test servers with the media relay and a private sound server (a
# speaker sink and a virtual microphone per run), the meeting runs "Ann" and "Bob" (each
# playing to and capturing from its own devices) and the headless scenario client as the
# host, who opens Ann's microphone. A 1 kHz tone at -6 dBFS played into Ann's virtual
# microphone must then be measured on Bob's speaker sink within 2% of 1 kHz, and over five
# seconds no sample there may reach full scale; after the host closes Ann's microphone,
# Bob's speaker must fall silent. Noise suppression is off in both runs
# ("nsMode" and "rxNsMode" -1 in TestCfg.ini): a steady tone is what it removes.
#
#   tests/meeting/audio/scenarios/run-launcher-voice.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (the runs' logs) and prints where it is.
# Exit code 0 when the tone arrived at 1 kHz and the silence followed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" voice
meet=4331
tone_pid=

cleanup() {
  [ -n "$tone_pid" ] && kill "$tone_pid" 2>/dev/null
}

scenario_peers "$here/server.scenario" "ann bob"
run_testcfg=(nsMode=-1 rxNsMode=-1)
scenario_runs ann:101 bob:102

if [ $rc -eq 0 ]; then
  scenario_client host 103 zt_member_client --acssvr "$ACSSVR" --scenario "$here/host.scenario"
  # A minute of tone into Ann's virtual microphone.
  sox -n -r 48000 -c 1 -b 16 "$work/tone.wav" synth 60 sine 1000 vol 0.5
  paplay --server="$PULSE" --latency-msec=20 -d mic_feed_ann "$work/tone.wav" &
  tone_pid=$!
  if scenario_waited mic-open; then
    if sound_wait_tone "$PULSE" spk_bob.monitor 1000 2 30; then
      set -- $(sound_peak "$PULSE" spk_bob.monitor 5)
      echo "peak on spk_bob: $1 of full scale, $2 samples at full scale"
      [ "${2:-1}" -eq 0 ] || { echo "the tone reached Bob clipped" >&2; rc=1; }
    else
      rc=1
    fi
    touch "$work/sync/measured"
    if scenario_waited mic-closed; then
      sound_wait_silence "$PULSE" spk_bob.monitor 30 || rc=1
    else
      echo "the host did not close Ann's microphone" >&2
      rc=1
    fi
  else
    echo "the host did not open Ann's microphone" >&2
    rc=1
  fi
  touch "$work/sync/quit"
  scenario_client_wait host || { echo "the host's scenario failed" >&2; rc=1; }
  echo "== host"
  cat "$work/host.out"
fi
for run in ann bob; do
  echo "== $run: audio lines"
  grep -E "SetMicState|On_StatusUpdate|voice eng" "$(meeting_run_log "$work/$run")" | tail -6
done
exit $rc
