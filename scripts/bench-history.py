#!/usr/bin/env python3
"""The benchmark figures' history: one CSV per set in bench/history/ (see docs/benchmarks.md).

  scripts/bench-history.py add --set 2026-12-30T12:10Z --commit abc12345 --cpus 2,3
      --probe 1.21-1.30 [--history DIR] TABLE
    writes the set's CSV from TABLE, the markdown table scripts/bench-all.sh prints
    ("| row | reference | median | spread | goal | k of n |", or the single run's
    "| row | reference | figure | goal | pass |"), and marks it as run on a drifting host
    when its references' own figures lie, in the median, more than 10 % from those of the
    newest earlier set that holds the same rows. Prints the verdict.
  scripts/bench-history.py table [--history DIR] [--at REV] [--into docs/benchmarks.md]
    prints the table at the top of docs/benchmarks.md, every row's newest figure, or
    puts it into the page between its two figures markers. Its "code since" column marks
    a row stale when its program code (the paths programs.csv of the history gives for the
    row) changed between the commit of its newest figure and REV (default HEAD): the
    commits of `git log` on those paths since then.
  scripts/bench-history.py plot [--history DIR] [--out FILE] [row ...]
    draws every row's median over the sets (a PNG, with matplotlib) against its goal,
    and the fresh clones' test-command minutes of clone-timings.csv.
"""
import argparse
import csv
import os
import fnmatch
import re
import statistics
import subprocess
import sys

COLUMNS = ['set', 'commit', 'cpus', 'probe_s', 'host', 'row', 'goal', 'reference',
           'ref_drift_pct', 'median', 'spread_pct', 'passed', 'runs']
DRIFT_LIMIT = 10.0
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_HISTORY = os.path.join(HERE, '..', 'bench', 'history')
NUMBER = re.compile(r'^[-+]?[0-9]*\.?[0-9]+(?:e[-+]?[0-9]+)?')


def number(text):
    """The figure a cell starts with ("2.165cpu-s" -> 2.165), None for none."""
    m = NUMBER.match((text or '').strip())
    return float(m.group(0)) if m else None


def load_sets(history):
    """Every set, oldest first: a list of (set id, [row dicts])."""
    sets = {}
    if not os.path.isdir(history):
        return []
    for name in sorted(os.listdir(history)):
        if not name.endswith('.csv'):
            continue
        with open(os.path.join(history, name), newline='', encoding='utf-8') as f:
            reader = csv.DictReader(f)
            if 'set' not in (reader.fieldnames or []):
                continue  # figures of another kind: clone timings (drawn apart), probe rounds
            for row in reader:
                sets.setdefault(row['set'], []).append(row)
    return sorted(sets.items())


def parse_table(text):
    """The rows of a table bench-all printed: dicts of row, reference, median, spread,
    goal, passed, runs."""
    rows = []
    for line in text.splitlines():
        if not line.startswith('| ') or line.startswith('|---'):
            continue
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if cells[0] in ('bench', 'row'):
            continue
        if len(cells) == 6:
            name, ref, median, spread, goal, passed = cells
            m = re.match(r'(\d+) of (\d+)', passed)
            passed, runs = (m.group(1), m.group(2)) if m else ('0', '')
        elif len(cells) == 5:
            name, ref, median, goal, passed = cells
            spread = '-'
            passed, runs = ('1' if passed == 'yes' else '0'), '1'
        else:
            continue
        clean = lambda c: '' if c == '-' else c
        rows.append({'row': name, 'reference': clean(ref), 'median': clean(median),
                     'spread_pct': clean(spread.replace('%', '').strip()), 'goal': clean(goal),
                     'passed': passed, 'runs': runs})
    return rows


def unit(text):
    """What follows a cell's figure ("2.165cpu-s" -> "cpu-s"): the reference's unit and
    name, which change when the reference is measured another way."""
    return NUMBER.sub('', (text or '').strip(), count=1)


def drift(rows, sets):
    """Per row with a reference figure, its change in per cent against the newest earlier
    set holding that row with the same reference (the same unit and name); and the median
    of those changes' sizes (None when no row has an earlier reference)."""
    changes = []
    for row in rows:
        ours = number(row['reference'])
        row['ref_drift_pct'] = ''
        if ours is None:
            continue
        for _, earlier in reversed(sets):
            theirs = [number(r['reference']) for r in earlier
                      if r['row'] == row['row'] and unit(r['reference']) == unit(row['reference'])]
            theirs = [t for t in theirs if t]
            if theirs:
                change = 100.0 * (ours - theirs[0]) / theirs[0]
                row['ref_drift_pct'] = f'{change:.0f}'
                changes.append(abs(change))
                break
    return statistics.median(changes) if changes else None


def add(args):
    with open(args.table, encoding='utf-8') as f:
        rows = parse_table(f.read())
    if not rows:
        print('bench-history: no rows in', args.table, file=sys.stderr)
        return 1
    sets = [s for s in load_sets(args.history) if s[0] < args.set]
    moved = drift(rows, sets)
    host = '' if moved is None else ('drifting' if moved > DRIFT_LIMIT else 'steady')
    os.makedirs(args.history, exist_ok=True)
    path = os.path.join(args.history, args.set.replace(':', '') + '.csv')
    with open(path, 'w', newline='', encoding='utf-8') as f:
        out = csv.DictWriter(f, COLUMNS, lineterminator='\n')
        out.writeheader()
        for row in rows:
            row.update({'set': args.set, 'commit': args.commit, 'cpus': args.cpus,
                        'probe_s': args.probe, 'host': host})
            out.writerow(row)
    if moved is None:
        print(f'references: no earlier set to compare with; history: {path}')
    else:
        mark = ' (published as run on a drifting host)' if host == 'drifting' else ''
        print(f'references: {moved:.0f} % from the sets before in the median, '
              f'{host}{mark}; history: {path}')
    return 0


def latest(sets):
    """Each row's newest entry with a figure, by name (numbers in a name by value). A row
    whose newest entry has none (a run that printed no result line) stays only while that
    set is the newest of all."""
    rows = {}
    for _, entries in sets:
        for row in entries:
            if row['median'] or row['set'] == sets[-1][0] or row['row'] not in rows:
                rows[row['row']] = row
    natural = lambda r: [int(p) if p.isdigit() else p for p in re.split(r'(\d+)', r['row'])]
    return sorted((r for r in rows.values() if r['median'] or r['set'] == sets[-1][0]),
                  key=natural)


def load_programs(history):
    """Each row's program code: (pattern, paths) pairs of programs.csv, in its order. A
    row takes the paths of the first pattern (shell-style: `load.*`) its name matches."""
    path = os.path.join(history, 'programs.csv')
    if not os.path.exists(path):
        return []
    with open(path, newline='', encoding='utf-8') as f:
        return [(r['rows'].strip(), r['paths'].split()) for r in csv.DictReader(f)]


def program_paths(name, programs):
    for pattern, paths in programs:
        if fnmatch.fnmatchcase(name, pattern):
            return paths
    return None


def git(top, *args):
    """git's output in the repository at top, None when git fails or is missing."""
    try:
        done = subprocess.run(['git', '-C', top] + list(args), capture_output=True, text=True)
    except OSError:
        return None
    return done.stdout.strip() if done.returncode == 0 else None


def code_since(row, programs, top, at, cache):
    """The "code since" cell of a row: "same" when none of its program paths changed
    between its figure's commit and `at`, "stale (N commits)" when N commits changed
    them, "?" with the reason when that cannot be told."""
    paths = program_paths(row['row'], programs)
    if paths is None:
        return '? (no program paths)'
    commit = (row['commit'] or '').rstrip('+')
    if not commit or top is None:
        return '?'
    key = (commit, tuple(paths))
    if key not in cache:
        if git(top, 'cat-file', '-e', commit + '^{commit}') is None:
            cache[key] = '? (commit not here)'
        else:
            count = git(top, 'rev-list', '--count', f'{commit}..{at}', '--', *paths)
            if count is None:
                cache[key] = '?'
            else:
                n = int(count)
                cache[key] = 'same' if n == 0 else f"stale ({n} commit{'s' if n > 1 else ''})"
    return cache[key]


BEGIN_MARK = '<!-- figures: the output of scripts/bench-history.py table -->'
END_MARK = '<!-- end of figures -->'


def table(args):
    if args.into:
        import contextlib
        import io
        text = io.StringIO()
        with contextlib.redirect_stdout(text):
            table(argparse.Namespace(history=args.history, into=None, at=args.at))
        page = open(args.into, encoding='utf-8').read()
        start, end = page.find(BEGIN_MARK), page.find(END_MARK)
        if start < 0 or end < start:
            print(f'bench-history: {args.into} lacks the figures markers', file=sys.stderr)
            return 1
        page = page[:start + len(BEGIN_MARK)] + '\n' + text.getvalue() + page[end:]
        open(args.into, 'w', encoding='utf-8').write(page)
        return 0
    programs = load_programs(args.history)
    top = git(args.history, 'rev-parse', '--show-toplevel')
    cache = {}
    print('| row | goal | median | spread | runs passed | reference (its own figure) '
          '| core probe | host | commit | code since | set |')
    print('|---|---|---|---|---|---|---|---|---|---|---|')
    for r in latest(load_sets(args.history)):
        spread = f"{r['spread_pct']} %" if r['spread_pct'] else '-'
        ref = r['reference'] or '-'
        if r['ref_drift_pct']:
            ref += f" ({int(r['ref_drift_pct']):+d} %)"
        probe = f"{r['probe_s']} s" if r['probe_s'] else '-'
        print(f"| {r['row']} | {r['goal'] or '-'} | {r['median'] or '-'} | {spread} "
              f"| {r['passed']} of {r['runs']} | {ref} | {probe} | {r['host'] or '-'} "
              f"| {r['commit'] or '-'} | {code_since(r, programs, top, args.at, cache)} "
              f"| {r['set']} |")
    return 0


def plot(args):
    try:
        import matplotlib
        matplotlib.use('Agg')
        import matplotlib.pyplot as plt
    except ImportError:
        if sys.executable != '/usr/bin/python3' and os.path.exists('/usr/bin/python3'):
            os.execv('/usr/bin/python3', ['/usr/bin/python3'] + sys.argv)
        print('bench-history: plot needs matplotlib (Debian: python3-matplotlib)',
              file=sys.stderr)
        return 1
    sets = load_sets(args.history)
    names = args.rows or sorted({r['row'] for _, entries in sets for r in entries})
    names = [n for n in names
             if any(r['row'] == n and number(r['median']) is not None for _, e in sets for r in e)]
    if not names:
        print('bench-history: no such rows', file=sys.stderr)
        return 1
    ids = [s for s, _ in sets]
    clones = []
    timings = os.path.join(args.history, 'clone-timings.csv')
    if not args.rows and os.path.exists(timings):
        with open(timings, newline='', encoding='utf-8') as f:
            clones = [r for r in csv.DictReader(f) if r['command'] == 'test-all.sh']
    cols = 3
    lines = (len(names) + bool(clones) + cols - 1) // cols
    fig, axes = plt.subplots(lines, cols, figsize=(5 * cols, 2.6 * lines), squeeze=False)
    for ax, name in zip(axes.flat, names):
        xs, ys, drifting, goal = [], [], [], None
        for i, (_, entries) in enumerate(sets):
            for r in entries:
                if r['row'] == name and number(r['median']) is not None:
                    xs.append(i)
                    ys.append(number(r['median']))
                    drifting.append(r['host'] == 'drifting')
                    goal = number((r['goal'] or '').lstrip('<>=')) or goal
        ax.plot(xs, ys, '-', color='tab:blue', linewidth=1)
        ax.plot([x for x, d in zip(xs, drifting) if not d],
                [y for y, d in zip(ys, drifting) if not d], 'o', color='tab:blue', markersize=3)
        ax.plot([x for x, d in zip(xs, drifting) if d],
                [y for y, d in zip(ys, drifting) if d], 'x', color='tab:red', markersize=5,
                label='drifting host')
        if goal is not None:
            ax.axhline(goal, color='tab:green', linestyle='--', linewidth=1, label='goal')
        ax.set_title(name, fontsize=9)
        ax.tick_params(labelsize=7)
        ticks = xs[::max(1, len(xs) // 4)]
        ax.set_xticks(ticks)
        ax.set_xticklabels([ids[t][:10] for t in ticks], fontsize=6)
    if clones:
        ax = axes.flat[len(names)]
        for cache, mark in (('none', 'o'), ('filled', 's')):
            picked = [(i, float(r['minutes'])) for i, r in enumerate(clones)
                      if r['compiler_cache'] == cache]
            ax.plot([p[0] for p in picked], [p[1] for p in picked], mark, markersize=3,
                    label=f'compiler cache: {cache}')
        ax.set_title('./scripts/test-all.sh on a fresh clone, minutes', fontsize=9)
        ax.set_xticks(range(0, len(clones), max(1, len(clones) // 4)))
        ax.set_xticklabels([clones[i]['date'] for i in range(0, len(clones), max(1, len(clones) // 4))],
                           fontsize=6)
        ax.tick_params(labelsize=7)
        ax.legend(fontsize=6)
    for ax in list(axes.flat)[len(names) + bool(clones):]:
        ax.axis('off')
    axes.flat[0].legend(fontsize=6)
    fig.tight_layout()
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    fig.savefig(args.out, dpi=90)
    print(args.out)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--history', default=DEFAULT_HISTORY)
    sub = parser.add_subparsers(dest='command', required=True)
    a = sub.add_parser('add')
    a.add_argument('--set', required=True)
    a.add_argument('--commit', default='')
    a.add_argument('--cpus', default='')
    a.add_argument('--probe', default='')
    a.add_argument('--history', default=DEFAULT_HISTORY)
    a.add_argument('table')
    t = sub.add_parser('table')
    t.add_argument('--history', default=DEFAULT_HISTORY)
    t.add_argument('--into', help='a page whose table between the figures markers to replace')
    t.add_argument('--at', default='HEAD', help='the program the rows are told stale against')
    p = sub.add_parser('plot')
    p.add_argument('--history', default=DEFAULT_HISTORY)
    p.add_argument('--out', default='build/ci/bench/history.png')
    p.add_argument('rows', nargs='*')
    args = parser.parse_args()
    return {'add': add, 'table': table, 'plot': plot}[args.command](args)


if __name__ == '__main__':
    sys.exit(main())
