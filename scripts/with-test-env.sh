#!/usr/bin/env bash
# Runs a command with what the tests need around it: a private runtime folder, an X
# server (Xvfb) and a PulseAudio daemon with null devices (with-own-sound-server.sh), all
# ended afterwards.
set -uo pipefail
work=$(mktemp -d /tmp/zt-testenv-XXXXXX)
export XDG_RUNTIME_DIR=$work/xdg
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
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

# The sound server, with its own runtime folder below ours.
"$(dirname "$0")/with-own-sound-server.sh" "$@"
