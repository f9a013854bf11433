#!/usr/bin/env bash
# No product source (the programs' and libraries' C and C++ files, outside tests/) is
# longer than 800 lines: a file that grows past it is split by concern.
#
#   tests/scripts/source-sizes.sh [limit]
# Exit code 0 when every file fits; the files over the limit, with their lengths, otherwise.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1
limit=${1:-800}
folders=(launcher deliverables meeting telephone docconv printer webcontrol platform external)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- "${folders[@]}" | grep -E '\.(c|cc|cpp|h|hpp)$')
else
  mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) | sort)
fi
if [ "${#files[@]}" -eq 0 ]; then
  echo "no product sources found" >&2
  exit 1
fi
over=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  n=$(wc -l <"$f")
  if [ "$n" -gt "$limit" ]; then
    echo "$f: $n lines (limit $limit)"
    over=1
  fi
done
[ "$over" -eq 0 ] && echo "${#files[@]} product sources, none over $limit lines"
exit "$over"
