#!/usr/bin/env bash
# The main job: installs what is missing, builds, starts the local test servers and
# runs a meeting against them. Until a piece exists, this says so and runs what does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
bin=build/ci/bin
if [ -x "$bin/zentor" ] && [ -x tests/peers/peers.sh ]; then
  exec bash tests/peers/peers.sh demo "$bin"
fi
echo "run-demo: the launcher and the meeting run are not built yet; running the checks of what exists."
bash scripts/with-test-env.sh ctest --preset ci
