#!/usr/bin/env bash
# Fails when a tracked C++ source is not formatted with the repository's .clang-format.
# Arguments: the files to check (default: every tracked *.cpp and *.h).
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null; then
  echo "check-format: $formatter not found (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if [ "$#" -eq 0 ]; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  files=("$@")
fi
# One formatter per core, on groups of files.
if ! printf '%s\0' "${files[@]}" | xargs -0 -r -n 64 -P "$(nproc)" "$formatter" --dry-run -Werror; then
  echo "check-format: run '$formatter -i' on the files above" >&2
  exit 1
fi
