#!/usr/bin/env bash
# Every page in docs/ is reached from the README through links, and every relative link of
# the README and the pages names a file that exists.
#
#   tests/scripts/docs-links.sh
# Exit code 0 when both hold; the unreached pages and the broken links otherwise.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1
python3 - <<'PY'
import os, re, sys
link = re.compile(r'\]\(([^)\s#]+)(?:#[^)]*)?\)')
seen, queue, broken = set(), ['README.md'], []
while queue:
    page = queue.pop()
    if page in seen:
        continue
    seen.add(page)
    for target in link.findall(open(page, encoding='utf-8').read()):
        if re.match(r'^[a-z]+:', target):
            continue
        path = os.path.normpath(os.path.join(os.path.dirname(page), target))
        if not os.path.exists(path):
            broken.append(f'{page}: {target}')
        elif path.endswith('.md'):
            queue.append(path)
pages = {os.path.join('docs', f) for f in os.listdir('docs') if f.endswith('.md')}
unreached = sorted(pages - seen)
for page in unreached:
    print(f'not linked from the README or a page it links: {page}')
for entry in broken:
    print(f'broken link: {entry}')
sys.exit(1 if unreached or broken else 0)
PY
