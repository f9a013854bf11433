#!/usr/bin/env bash
# Runs a command beside a PulseAudio daemon of its own, with null devices: a speaker "spk"
# and a microphone "mic" fed through the sink "mic_feed". Tests that set the server's
# volumes run on one of their own so that no other test moves them meanwhile. Without
# PulseAudio the command runs as it is.
# Clients pass their sound through the socket, not shared memory: PulseAudio 16 aborts
# ("memblock.c: Assertion 'pa_atomic_load(&b->pool->stat.n_imported) > 0' failed") when a
# client's playback stream is freed after its connection died with blocks still imported,
# which ended the daemon in the middle of a run now and then.
set -uo pipefail
if ! command -v pulseaudio >/dev/null; then
  exec "$@"
fi
work=$(mktemp -d /tmp/zt-sound-XXXXXX)
export XDG_RUNTIME_DIR=$work/xdg
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
export HOME=${HOME:-$work}
unset PULSE_SERVER
started=
cleanup() {
  if [ -n "$started" ]; then
    pulseaudio --kill 2>/dev/null
    # The daemon removes its runtime files as it ends; wait for that before removing them.
    for _ in $(seq 1 100); do pulseaudio --check 2>/dev/null || break; sleep 0.05; done
  fi
  rm -rf "$work" 2>/dev/null
}
trap cleanup EXIT
if pulseaudio --daemonize=yes -n --exit-idle-time=-1 --disallow-exit --disable-shm=yes \
    --log-target=file:"$work/pa.log" \
    --load="module-native-protocol-unix auth-anonymous=1" \
    --load="module-null-sink sink_name=spk rate=48000 channels=2" \
    --load="module-null-sink sink_name=mic_feed rate=48000 channels=1" \
    --load="module-remap-source master=mic_feed.monitor source_name=mic" 2>/dev/null; then
  started=1
  for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
  pactl set-default-sink spk >/dev/null 2>&1
  pactl set-default-source mic >/dev/null 2>&1
fi
"$@"
