#!/usr/bin/env bash
# The folder graph of docs/architecture.md ("How the folders link") holds exactly the links
# between the source folders that the build has.
#
#   tests/scripts/folder-links.sh <links file>
# The links file is the build's (zt_write_folder_links, one "<folder> -> <folder>" a line).
# Exit code 0 when the page's table and the build agree; otherwise each link that one has
# and the other lacks, and each folder the page names twice.
set -uo pipefail
links=${1:?usage: folder-links.sh <links file>}
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1
python3 - "$links" <<'PY'
import re, sys
build = set()
for line in open(sys.argv[1], encoding='utf-8'):
    line = line.strip()
    if line:
        source, target = (part.strip() for part in line.split('->'))
        build.add((source, target))
page, rows, twice = set(), set(), []
in_section = False
for line in open('docs/architecture.md', encoding='utf-8'):
    if line.startswith('## '):
        in_section = line.strip() == '## How the folders link'
        continue
    if not in_section or not line.startswith('| `'):
        continue
    cells = [cell.strip() for cell in line.strip().strip('|').split('|')]
    source = cells[0].strip('`').rstrip('/')
    if source in rows:
        twice.append(source)
    rows.add(source)
    for target in re.findall(r'`([^`]+)`', cells[1] if len(cells) > 1 else ''):
        page.add((source, target.rstrip('/')))
if not rows:
    print('docs/architecture.md has no table under "## How the folders link"')
    sys.exit(1)
for source, target in sorted(build - page):
    print(f'the build links {source} -> {target}; the page does not list it')
for source, target in sorted(page - build):
    print(f'the page lists {source} -> {target}; the build has no such link')
for source in sorted({s for s, _ in build} - rows):
    print(f'the page has no row for {source}')
for source in twice:
    print(f'the page has two rows for {source}')
sys.exit(1 if build != page or twice or {s for s, _ in build} - rows else 0)
PY
