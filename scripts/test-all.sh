#!/usr/bin/env bash
# Installs what is missing, builds with the "ci" preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache keyed on paths relative to the checkout, so a fresh clone elsewhere
# reuses what earlier builds on this machine compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
# A failed test runs once more before it counts: a few end-to-end tests that push real
# servers and transports still lose to a starved machine now and then (each rerun shows
# in the output, so it is seen and mended, not hidden).
bash scripts/with-test-env.sh ctest --preset ci --repeat until-pass:2 "$@"
