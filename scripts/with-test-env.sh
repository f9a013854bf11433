#!/usr/bin/env bash
# Runs a command with what the tests need around it: a private runtime folder, an X
# server (Xvfb) and a PulseAudio daemon with null devices (with-own-sound-server.sh), all
# ended afterwards.
set -uo pipefail
work=$(mktemp -d /tmp/zt-testenv-XXXXXX)
export XDG_RUNTIME_DIR=$work/xdg
# The instance block the meeting runs, their "-stop" and the updater claim their slots in:
# the suite's own, so that no test ends or unlists a meeting run of the user's (the tests'
# registrations give most tests one of their own).
export ZENTOR_INSTANCE_BLOCK=zt-suite-$$
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
  rm -f "/dev/shm/${ZENTOR_INSTANCE_BLOCK}_$(id -u)" "/dev/shm/${ZENTOR_INSTANCE_BLOCK}Mut_$(id -u)"
}
trap cleanup EXIT

# Xvfb picks a free display itself (-displayfd) and writes its number and a newline once
# it accepts connections: a number chosen here could be taken by another run's server
# between the look and the start.
if command -v Xvfb >/dev/null && [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 200); do
    if [ "$(tail -c1 "$work/display" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ]; then
      export DISPLAY=:$(head -n1 "$work/display")
      break
    fi
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.05
  done
fi

# The sound server, with its own runtime folder below ours.
"$(dirname "$0")/with-own-sound-server.sh" "$@"
