#!/usr/bin/env bash
# Runs a command on an X server of its own. Tests that read the screen back, move the
# pointer, press keys through XTest or wait for window activation cannot share a display
# with tests running beside them: another test's window or pointer would land in theirs.
# Without Xvfb the command runs on whatever display there is.
set -uo pipefail
if ! command -v Xvfb >/dev/null; then
  exec "$@"
fi
work=$(mktemp -d /tmp/zt-own-display-XXXXXX)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
number=
for _ in $(seq 1 200); do
  # Xvfb writes the number and a newline once it accepts connections.
  if grep -q . "$work/display" 2>/dev/null && [ "$(tail -c1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ]; then
    number=$(head -n1 "$work/display")
    break
  fi
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$number" ]; then
  echo "with-own-display: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=:$number
"$@"
