#!/usr/bin/env bash
# No shell script of the tree (tests/ and scripts/, the sourced helpers included) pipes into
# a quiet grep: grep -q ends at its first match, the command writing into the pipe may
# then die of SIGPIPE on its next write, and under pipefail a check that matched counts as
# failed (a "fail" taken, a wait that never ends) only on a busy machine. Such a check
# reads the text as grep's input instead: grep -q PATTERN <<<"$text", or
# grep -q PATTERN < <(command).
#
#   tests/scripts/pipe-checks.sh
# Exit code 0 when no script does; the lines that do, otherwise.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- tests scripts)
else
  mapfile -t files < <(find tests scripts -type f | sort)
fi
scripts=0 found=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  case $f in
    *.sh) ;;
    *.*) continue ;;
    *)
      first=
      IFS= read -r first <"$f"
      [[ $first =~ ^#!.*(bash|sh)$ ]] || continue
      ;;
  esac
  scripts=$((scripts + 1))
  # A pipe, then grep with -q (alone or among other short options) or --quiet, on a line
  # that is not a comment.
  hits=$(grep -nE '\|[[:space:]]*grep([[:space:]]+-[a-zA-Z]+)*[[:space:]]+(-[a-zA-Z]*q[a-zA-Z]*|--quiet|--silent)([[:space:]]|$)' "$f" |
    grep -vE '^[0-9]+:[[:space:]]*#')
  if [ -n "$hits" ]; then
    sed "s|^|$f:|" <<<"$hits"
    found=1
  fi
done
if [ $found = 0 ]; then
  echo "$scripts shell scripts, none pipes into grep -q"
else
  echo "pipes into grep -q above: use grep -q PATTERN <<<\"\$text\" or grep -q PATTERN < <(command)" >&2
fi
exit $found
