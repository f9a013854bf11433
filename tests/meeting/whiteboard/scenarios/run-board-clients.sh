#!/usr/bin/env bash
# Three headless clients share a board (the boards-*.scenario files here) and print what
# they hold at the end; Cy, who joined late, holds what the server answered. Exit code 0
# when every client finished and all three printed the same boards and elements.
#
#   tests/meeting/whiteboard/scenarios/run-board-clients.sh [build dir]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
build=${1:-$repo/build/ci}
out=$(mktemp "${TMPDIR:-/tmp}/zt-boards-XXXXXX")
trap 'rm -f "$out"' EXIT

ZT_STORY_DIR=$here bash "$repo/tests/meeting/invite/scenarios/run-clients.sh" "$build" boards Ann Bob Cy >"$out"
rc=$?
cat "$out"
[ $rc -eq 0 ] || exit $rc

held() { sed -n "/^== $1\$/,/^== /p" "$out" | grep '^board '; }
ann=$(held Ann)
if [ -z "$ann" ] || ! grep -q ' text 200,220 hello board$' <<<"$ann"; then
  echo "Ann does not hold the moved text" >&2
  exit 1
fi
for name in Bob Cy; do
  if [ "$(held "$name")" != "$ann" ]; then
    echo "$name DISAGREES with Ann" >&2
    exit 1
  fi
  echo "$name agrees with Ann"
done
