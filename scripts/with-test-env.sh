#!/usr/bin/env bash
# Runs a command with what the tests need around it: a private runtime folder, an X
# server (Xvfb) and a PulseAudio daemon with null devices, all ended afterwards.
set -uo pipefail
work=$(mktemp -d /tmp/zt-testenv-XXXXXX)
export XDG_RUNTIME_DIR=$work/xdg
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  if [ -n "${PULSE_STARTED:-}" ]; then pulseaudio --kill 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

if command -v Xvfb >/dev/null && [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    export DISPLAY=:$n
    for _ in $(seq 1 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    break
  done
fi

if command -v pulseaudio >/dev/null; then
  export HOME=${HOME:-$work}
  if pulseaudio --daemonize=yes -n --exit-idle-time=-1 --disallow-exit \
      --log-target=file:"$work/pa.log" \
      --load="module-native-protocol-unix auth-anonymous=1" \
      --load="module-null-sink sink_name=spk rate=48000 channels=2" \
      --load="module-null-sink sink_name=mic_feed rate=48000 channels=1" \
      --load="module-remap-source master=mic_feed.monitor source_name=mic" 2>/dev/null; then
    PULSE_STARTED=1
    for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
    pactl set-default-sink spk >/dev/null 2>&1
    pactl set-default-source mic >/dev/null 2>&1
  fi
fi

"$@"
