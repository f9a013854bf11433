#!/usr/bin/env bash
# Runs every benchmark (each *_bench program in build/ci/bin, with the arguments it needs
# below) pinned to two cores under the test environment (a private X server and sound
# server), one after another, and prints one table from the "bench <name> baseline=...
# ratio=... goal=... pass=yes|no" lines they print. Fails when a row fails, a benchmark
# exits non-zero or prints no such line.
#   scripts/bench-all.sh [--runs N] [name ...]
#     name ...   only the named benchmarks (e.g. share_bench)
#     --runs N   the whole set N times in a row (default 1); the table then gives each
#                row's median and spread over the runs and how many runs passed, failures
#                included, with the date and the load average of every run
# BENCH_CPUS are the cores: 1,2 on a machine of four cores or more (a guest's first core
# carries the machine's own work: on the guest of docs/benchmarks.md it encoded video
# 34-47 % slower than each of the others), 0,1 on a smaller one. BENCH_PEER_CPUS are the
# cores of the work that stands for other computers (a far end's viewer or receiver, the
# media relay, the file servers): by default every core outside BENCH_CPUS but the first
# (the first too when it is the only one), none on a machine without one (empty: the
# benchmarks' own cores). BENCH_TIMEOUT (default 1800) is the
# seconds one run may take. Before and after each run every core of BENCH_CPUS encodes
# the same short video alone and the CPU seconds each took are printed with the table:
# cores of one machine that differ (another guest's work on the same physical core) make
# a figure depend on which of its threads lands where. Each run's whole output is kept in
# build/ci/bench/<run>.log (with --runs, build/ci/bench/run<i>/<run>.log).
# The set then goes into the history, bench/history/<set start>.csv, with the program's
# commit, the cores, the core probe's range and each reference's own figure, marked as run
# on a drifting host when the references lie more than 10 % from the sets before
# (scripts/bench-history.py add); BENCH_HISTORY=0 leaves the history alone, BENCH_HISTORY=dir
# writes it to dir.
#
# Some rows are held to goals of the set's own (bench_goal below) in place of the one the
# program prints: a set on two cores or more to the two-core goals, a set given one core
# (BENCH_CPUS=4) to the one-core goals; the table gives the goal each row was held to.
#   scripts/bench-all.sh --judge CPUS LOG [rc]
#     judges one run's log as the set would (the program's exit status rc, default 0):
#     prints its rows "name|baseline|ratio|goal|pass", exits 1 when one fails.
set -uo pipefail
start_dir=$PWD
cd "$(dirname "$0")/.." || exit 1
bin=build/ci/bin
logs=build/ci/bench
cpus=${BENCH_CPUS:-}
if [ -z "$cpus" ]; then
  cpus=0,1
  [ "$(nproc --all)" -ge 4 ] && cpus=1,2
fi
limit=${BENCH_TIMEOUT:-1800}

# The cores of a taskset list ("0,1", "2-3"), one per line.
cores_of() {
  local part
  for part in ${1//,/ }; do
    if [[ "$part" == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
  done
}

# The relay's cache probe is quick (the two cores share a cache) below this many
# microseconds for 64 KB handed from one core to the other and back: 3-5 us when they
# share one, 11-12 us when they do not.
quick_probe_us=8
# Whether a run of flk_bench (its log) had a quick cache probe after its better relay
# window, the one its ratio is taken from.
relay_probe_quick() {
  awk -v limit="$quick_probe_us" '
    /^  relay .* frames\/s/ { for (i = 1; i < NF; i++) if ($(i + 1) == "frames/s") fps = $i; window = 1; next }
    /64 KB handed from one to the other/ && window {
      for (i = 2; i <= NF; i++) if ($i == "us,") us = $(i - 1)
      if (fps + 0 > best) { best = fps + 0; quick = (us + 0 < limit) }
      window = 0
    }
    END { exit quick ? 0 : 1 }' "$1"
}

# The goal of a row in a set on CORES cores (one or more) when the set holds it to one
# of its own: "<=x", ">=x", or "-" for none (the row is printed and never fails); fails
# for a row that keeps the goal its program prints. LOG is the run's output.
#   film shared vs its transcode          <= 1.05 on one core, <= 1.15 on two
#   camera receive, 4 streams, vs ffmpeg  <= 1.00 on one core, <= 1.10 on two
#   relay throughput vs forwarded raw UDP on two: >= 0.50, >= 0.70 in a run whose cache
#                                         probe is quick; none on one core
#   relay CPU per MB vs raw UDP           on two: <= 1.30; none on one core
bench_goal() {
  local row=$1 cores=$2 log=$3
  case "$row:$cores" in
    media:1) echo '<=1.05' ;;
    media:*) echo '<=1.15' ;;
    video_receive:1) echo '<=1.00' ;;
    video_receive:*) echo '<=1.10' ;;
    flk_bench:1 | flk_bench.cpu:1) echo '-' ;;
    flk_bench:*) if relay_probe_quick "$log"; then echo '>=0.70'; else echo '>=0.50'; fi ;;
    flk_bench.cpu:*) echo '<=1.30' ;;
    *) return 1 ;;
  esac
}

# Whether a ratio meets a goal ("<=1.15", ">=0.50", "-").
meets() {
  [ "$2" = - ] && return 0
  awk -v r="$1" -v g="$2" 'BEGIN {
    op = substr(g, 1, 2); v = substr(g, 3) + 0
    if (r !~ /^[-+]?[0-9.]+/) exit 1
    exit (op == "<=" ? r + 0 <= v : r + 0 >= v) ? 0 : 1 }'
}

# The rows of one run's log, "name|baseline|ratio|goal|pass" each, judged in a set on
# CPUS; its exit status 1 when a row failed or the run failed otherwise. A row held to
# the set's goal passes on that goal unless a check of the run failed ("check failed:"),
# and the program's exit status 1 then counts only through its rows.
judge_log() {
  local cpus=$1 log=$2 rc=${3:-0} cores checks=0 bad=0 line name goal pass ratio set_goal own=1
  cores=$(cores_of "$cpus" | wc -l)
  grep -q '^check failed:' "$log" && checks=1
  mapfile -t lines < <(grep -E '^bench [^ ]+ ' "$log")
  if [ "${#lines[@]}" -eq 0 ]; then
    echo "$label|-|-|-|no (exit $rc, no result line)"
    return 1
  fi
  for line in "${lines[@]}"; do
    name=$(awk '{print $2}' <<<"$line")
    field() { grep -oE "(^| )$1=[^ ]*" <<<"$line" | head -1 | sed "s/^ *$1=//"; }
    ratio=$(field ratio)
    goal=$(field goal)
    pass=$(field pass)
    if set_goal=$(bench_goal "$name" "$cores" "$log"); then
      goal=$set_goal
      pass=no
      [ "$checks" = 0 ] && meets "$ratio" "$goal" && pass=yes
    else
      own=0
    fi
    [ "$pass" = yes ] || bad=1
    echo "$name|$(field baseline)|$ratio|$goal|$pass"
  done
  # A run that printed passing lines but failed a check or crashed still fails; one that
  # exited 1 for a missed goal alone is judged by its rows when every row it printed is
  # held to the set's goals.
  if [ "$rc" -ne 0 ] && ! { [ "$rc" = 1 ] && [ "$checks" = 0 ] && [ "$own" = 1 ]; }; then
    if [ "$bad" = 0 ]; then
      echo "$label|-|-|-|no (exit $rc)"
    fi
    bad=1
  fi
  return "$bad"
}

if [ "${1:-}" = --judge ]; then
  log=${3:-}
  [[ "$log" == /* ]] || log=$start_dir/$log
  label=$(basename "$log" .log)
  [ -f "$log" ] || { echo "bench-all: no log $log" >&2; exit 2; }
  judge_log "${2:-}" "$log" "${4:-0}"
  exit
fi

runs=1
if [ "${1:-}" = --runs ]; then
  runs=${2:-}
  shift 2 || true
  if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
    echo "bench-all: --runs takes a positive number" >&2
    exit 2
  fi
fi
mkdir -p "$logs"

# The benchmark programs are left out of the default build: the zt_benchmarks target builds
# them, and the default build the programs the benchmark scripts start.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
{ cmake --preset ci >/dev/null && cmake --build --preset ci --target all zt_benchmarks; } || exit 1

if [ -z "${BENCH_PEER_CPUS+set}" ]; then
  rest=()
  for c in $(seq 0 $(($(nproc --all) - 1))); do
    grep -qx "$c" < <(cores_of "$cpus") || rest+=("$c")
  done
  if [ "${#rest[@]}" -gt 1 ] && [ "${rest[0]}" = 0 ]; then rest=("${rest[@]:1}"); fi
  BENCH_PEER_CPUS=$(IFS=,; echo "${rest[*]}")
fi
export BENCH_PEER_CPUS

# CPU seconds of one core encoding two seconds of 720p video (libx264, one thread), per core
# of BENCH_CPUS: "core 0 1.21 s, core 1 0.86 s".
probe_cores() {
  local c t out=()
  command -v ffmpeg >/dev/null || { echo "no probe (ffmpeg missing)"; return; }
  for c in $(cores_of "$cpus"); do
    t=$( { TIMEFORMAT='%U %S'; time taskset -c "$c" ffmpeg -nostdin -v error -f lavfi \
      -i testsrc2=size=1280x720:rate=25 -t 2 -c:v libx264 -preset fast -threads 1 -f null - ; } 2>&1 |
      tail -1 | awk '{printf "%.2f", $1 + $2}')
    out+=("core $c $t s")
  done
  local joined
  joined=$(printf '%s, ' "${out[@]}")
  echo "${joined%, }"
}

# The runs of a benchmark: one line each, the arguments after the program's name. A
# benchmark not listed runs once without arguments.
runs_of() {
  case "$1" in
    share_bench) printf '%s\n' "" "--record" ;;
    video_bench) printf '%s\n' "" "--receive 4" ;;
    idle_bench) printf '%s\n' "" "--no-sound-server" ;;
    *) printf '%s\n' "" ;;
  esac
}

mapfile -t benches < <(find "$bin" -maxdepth 1 -name '*_bench' -type f -perm -u+x -printf '%f\n' | sort)
if [ "$#" -gt 0 ]; then
  wanted=("$@")
  selected=()
  for b in "${benches[@]}"; do
    [[ " ${wanted[*]} " == *" $b "* ]] && selected+=("$b")
  done
  benches=("${selected[@]}")
fi
if [ "${#benches[@]}" -eq 0 ]; then
  echo "bench-all: no benchmark in $bin" >&2
  exit 1
fi

loadavg() { cut -d' ' -f1-3 /proc/loadavg; }
# Probes the cores into $probe (the text), keeping every figure of the set in probes for
# the history's range.
probes=()
probe_noted() {
  probe=$(probe_cores)
  mapfile -t -O "${#probes[@]}" probes < <(grep -oE '[0-9]+\.[0-9]+ s' <<<"$probe" | cut -d' ' -f1)
}
set_start=$(date -u '+%Y-%m-%dT%H:%MZ')
commit=$(git rev-parse --short=8 HEAD 2>/dev/null || echo -)
[ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ] && commit="$commit+"

# rows: "run|name|baseline|ratio|goal|pass" for every result line of every run.
rows=()
runinfo=()
failed=0
for run in $(seq 1 "$runs"); do
  dir=$logs
  [ "$runs" -gt 1 ] && dir=$logs/run$run && mkdir -p "$dir"
  probe_noted
  started="$(date -u '+%Y-%m-%d %H:%M UTC'), load $(loadavg), core probe: $probe"
  for b in "${benches[@]}"; do
    while IFS= read -r args; do
      label=$b${args:+ $args}
      log=$dir/$(echo "$label" | tr ' /' '__').log
      if [ "$runs" -gt 1 ]; then echo "== run $run: $label" >&2; else echo "== $label" >&2; fi
      # shellcheck disable=SC2086 # the arguments are words
      timeout --kill-after=30 "$limit" taskset -c "$cpus" \
        bash scripts/with-test-env.sh "$bin/$b" $args >"$log" 2>&1
      rc=$?
      judged=$(judge_log "$cpus" "$log" "$rc") || failed=1
      while IFS= read -r row; do rows+=("$run|$row"); done <<<"$judged"
    done < <(runs_of "$b")
  done
  probe_noted
  runinfo+=("run $run: started $started; ended $(date -u '+%Y-%m-%d %H:%M UTC'), load $(loadavg), core probe: $probe")
done

# The set into the history, from the table printed (its rows between "|---" and the end).
record() {
  [ "${BENCH_HISTORY:-}" = 0 ] && return
  local range=""
  if [ "${#probes[@]}" -gt 0 ]; then
    range=$(printf '%s\n' "${probes[@]}" | sort -n | sed -n '1p;$p' | paste -sd-)
  fi
  python3 scripts/bench-history.py add --set "$set_start" --commit "$commit" --cpus "$cpus" \
    --probe "$range" ${BENCH_HISTORY:+--history "$BENCH_HISTORY"} "$logs/table.md"
}

echo
if [ "$runs" -eq 1 ]; then
  exec 3>&1 >"$logs/table.md"
  echo "Pinned to cores $cpus ($(nproc --all) on the machine; other computers' work on cores ${BENCH_PEER_CPUS:-$cpus}), ${runinfo[0]#run 1: }:"
  echo
  echo "| bench | baseline | ratio | goal | pass |"
  echo "|---|---|---|---|---|"
  for r in "${rows[@]}"; do
    IFS='|' read -r _ name base ratio goal pass <<<"$r"
    echo "| $name | $base | $ratio | $goal | $pass |"
  done
  exec >&3
  cat "$logs/table.md"
  echo
  record
  exit "$failed"
fi
exec 3>&1 >"$logs/table.md"

echo "Pinned to cores $cpus ($(nproc --all) on the machine; other computers' work on cores ${BENCH_PEER_CPUS:-$cpus}), $runs runs (load: 1, 5 and 15 minute averages):"
printf '%s\n' "${runinfo[@]}" | sed 's/^/- /'
echo
echo "| bench | baseline (median) | ratio (median) | spread | goal | runs passed |"
echo "|---|---|---|---|---|---|"
# Per row name, in the order first seen: the median of the numbers in baseline and ratio
# (their units kept), the spread (max - min) / median of the ratio, and the passes.
printf '%s\n' "${rows[@]}" | awk -F'|' -v runs="$runs" '
  function num(text) { return text + 0 }
  function unit(text) { sub(/^[-+]?[0-9.]+(e[-+]?[0-9]+)?/, "", text); return text }
  function median(list, n,    a, i, j, t) {
    split(list, a, " ")
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    name = $2
    if (!(name in seen)) { seen[name] = 1; order[++count] = name; goal[name] = $5 }
    if ($6 == "yes") passed[name]++
    else failures = failures sprintf("- run %s: %s %s (ratio %s)\n", $1, name, $6, $4)
    if ($4 ~ /^[-+]?[0-9.]/) {
      n[name]++
      ratios[name] = ratios[name] " " num($4)
      ratioUnit[name] = unit($4)
      if (n[name] == 1 || num($4) < lo[name]) lo[name] = num($4)
      if (n[name] == 1 || num($4) > hi[name]) hi[name] = num($4)
    }
    if ($3 ~ /^[-+]?[0-9.]/) { nb[name]++; bases[name] = bases[name] " " num($3); baseUnit[name] = unit($3) }
  }
  END {
    for (i = 1; i <= count; i++) {
      name = order[i]
      base = nb[name] ? sprintf("%.4g%s", median(bases[name], nb[name]), baseUnit[name]) : "-"
      if (n[name]) {
        m = median(ratios[name], n[name])
        ratio = sprintf("%.3f%s", m, ratioUnit[name])
        spread = m != 0 ? sprintf("%.0f %%", 100 * (hi[name] - lo[name]) / (m < 0 ? -m : m)) : "-"
      } else { ratio = "-"; spread = "-" }
      printf "| %s | %s | %s | %s | %s | %d of %d |\n", name, base, ratio, spread, goal[name], passed[name], runs
    }
    if (failures != "") printf "\nFailed rows:\n%s", failures
  }'
exec >&3
cat "$logs/table.md"
echo
record
exit "$failed"
