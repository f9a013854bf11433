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
# Each test runs once: a test that fails only now and then is a fault to mend, not to rerun.
bash scripts/with-test-env.sh ctest --preset ci "$@"
