#!/usr/bin/env bash
# The benchmark set's goals and the figures table's stale marks, without running a
# benchmark:
# - scripts/bench-all.sh --judge holds the rows it sets goals for to the one-core goals
#   in a set given one core and to the two-core goals in a set on two, the relay's
#   throughput to 0.70 only in a run whose cache probe after its better window is quick;
#   a failed check, a crash or a missing result line still fails the run, and rows whose
#   goal the program prints keep it;
# - scripts/bench-history.py table marks a row stale once a commit changed its program
#   paths since its figure's commit, and not for a commit elsewhere.
#   tests/scripts/bench-goals.sh
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1
root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A log of one run: its lines given as arguments.
log() {
  local name=$1
  shift
  printf '%s\n' "$@" >"$work/$name.log"
}

# A relay run's throughput windows and the cache probe after each: fps us fps us.
relay_log() {
  local name=$1 ratio=$2 cpu=$3
  log "$name" "flk_bench: 1200-byte video frames on loopback" \
    "  raw UDP    3000000 of  9000000 sent delivered ( 33.3%, loss  66.7%), 0 damaged, 0 out of order:   1150000 frames/s  1380.0 MB/s" \
    "  relay      2000000 of   2000000 sent delivered (100.0%, loss   0.0%), 0 damaged, 0 out of order:    $4 frames/s   800.0 MB/s" \
    "           (the sender waited 1200 times for the library's queue to drain, 2100 ms in all)" \
    "           (cores 2 and 3: 64 KB handed from one to the other and back in $5 us, for information)" \
    "  relay      2000000 of   2000000 sent delivered (100.0%, loss   0.0%), 0 damaged, 0 out of order:    $6 frames/s   800.0 MB/s" \
    "           (cores 2 and 3: 64 KB handed from one to the other and back in $7 us, for information)" \
    "  ratio relay/raw (forwarded): $ratio (goal: at least 0.70)" \
    "bench flk_bench baseline=1440MB/s(raw_udp_forwarded) ratio=$ratio goal=>=0.70 pass=no" \
    "bench flk_bench.cpu baseline=0.0201cpu-s/MB(raw_udp_batched) ratio=$cpu goal=<=1.30 pass=yes"
}

# expect CPUS LOG RC WANTED-STATUS ROW... : the judged rows, in order, and the status.
expect() {
  local cpus=$1 name=$2 rc=$3 status=$4 got code
  shift 4
  got=$(bash scripts/bench-all.sh --judge "$cpus" "$work/$name.log" "$rc")
  code=$?
  local want
  want=$(printf '%s\n' "$@")
  [ "$got" = "$want" ] || fail "$name on cores $cpus (exit $rc): rows
$got
wanted
$want"
  [ "$code" = "$status" ] || fail "$name on cores $cpus (exit $rc): status $code, wanted $status"
}

base=0.1891cpu-s/s
log film "bench media baseline=$base ratio=1.100 goal=<=0.95 pass=no"
expect 2,3 film 1 0 "media|$base|1.100|<=1.15|yes"
expect 1-2 film 1 0 "media|$base|1.100|<=1.15|yes"
expect 4 film 1 1 "media|$base|1.100|<=1.05|no"
log film_one "bench media baseline=$base ratio=1.040 goal=<=0.95 pass=no"
expect 4 film_one 1 0 "media|$base|1.040|<=1.05|yes"
log film_far "bench media baseline=$base ratio=1.151 goal=<=0.95 pass=no"
expect 2,3 film_far 1 1 "media|$base|1.151|<=1.15|no"
# A check that failed fails the row whatever its ratio, and the run.
log film_check "check failed: the viewer decoded 98 % of what was sent" \
  "bench media baseline=$base ratio=0.990 goal=<=0.95 pass=no"
expect 2,3 film_check 1 1 "media|$base|0.990|<=1.15|no"
# A crash after a passing line.
log film_crash "bench media baseline=$base ratio=1.000 goal=<=0.95 pass=no"
expect 2,3 film_crash 139 1 "media|$base|1.000|<=1.15|yes" "film_crash|-|-|-|no (exit 139)"
log film_none "media_bench: the media relay did not start"
expect 2,3 film_none 1 1 "film_none|-|-|-|no (exit 1, no result line)"

rb='0.0341cpu-s/s(ffmpeg)'
log receive "bench video_receive baseline=$rb ratio=1.050 goal=<=0.90 pass=no"
expect 0,1 receive 1 0 "video_receive|$rb|1.050|<=1.10|yes"
expect 0 receive 1 1 "video_receive|$rb|1.050|<=1.00|no"
log receive_one "bench video_receive baseline=$rb ratio=0.955 goal=<=0.90 pass=no"
expect 10 receive_one 1 0 "video_receive|$rb|0.955|<=1.00|yes"

# The relay: 0.70 when the probe after the better window was quick, else 0.50.
fb='1440MB/s(raw_udp_forwarded)'
cb='0.0201cpu-s/MB(raw_udp_batched)'
relay_log relay_quick 0.650 1.272 653000 11.5 898000 4.9
expect 2,3 relay_quick 1 1 "flk_bench|$fb|0.650|>=0.70|no" "flk_bench.cpu|$cb|1.272|<=1.30|yes"
relay_log relay_slow 0.618 1.272 708000 11.1 653000 12.2
expect 2,3 relay_slow 1 0 "flk_bench|$fb|0.618|>=0.50|yes" "flk_bench.cpu|$cb|1.272|<=1.30|yes"
relay_log relay_later 0.618 1.272 898000 11.5 653000 4.9
expect 2,3 relay_later 1 0 "flk_bench|$fb|0.618|>=0.50|yes" "flk_bench.cpu|$cb|1.272|<=1.30|yes"
relay_log relay_cpu 0.832 1.589 898000 4.9 999000 4.9
expect 2,3 relay_cpu 1 1 "flk_bench|$fb|0.832|>=0.70|yes" "flk_bench.cpu|$cb|1.589|<=1.30|no"
relay_log relay_low 0.480 1.100 600000 11.0 610000 11.8
expect 2,3 relay_low 1 1 "flk_bench|$fb|0.480|>=0.50|no" "flk_bench.cpu|$cb|1.100|<=1.30|yes"
# On one core the relay's rows have no goal.
expect 4 relay_low 1 0 "flk_bench|$fb|0.480|-|yes" "flk_bench.cpu|$cb|1.100|-|yes"

# A row the set sets no goal for keeps the program's, and its exit status counts.
vb=0.2603cpu-s/s
log camera "bench video baseline=$vb ratio=0.654 goal=<=0.75 pass=yes"
expect 0,1 camera 0 0 "video|$vb|0.654|<=0.75|yes"
log camera_miss "bench video baseline=$vb ratio=0.812 goal=<=0.75 pass=no"
expect 0,1 camera_miss 1 1 "video|$vb|0.812|<=0.75|no"
expect 0 camera_miss 1 1 "video|$vb|0.812|<=0.75|no"

# The table's stale marks, in a repository of their own: a row is stale once a commit
# touched its program paths after its figure's commit.
repo=$work/repo
mkdir -p "$repo/bench/history" "$repo/prog" "$repo/other"
git -C "$repo" init -q
g() { git -C "$repo" -c user.name=bench -c user.email=bench@localhost "$@"; }
echo one >"$repo/prog/a.cpp"
echo one >"$repo/other/b.cpp"
cat >"$repo/bench/history/programs.csv" <<'EOF'
rows,paths,what
alpha.*,prog,the program
beta,other,another
EOF
g add -A && g commit -q -m first
first=$(g rev-parse --short=8 HEAD)
cat >"$repo/bench/history/2026-01-01T0000Z.csv" <<EOF
set,commit,cpus,probe_s,host,row,goal,reference,ref_drift_pct,median,spread_pct,passed,runs
2026-01-01T00:00Z,$first,"2,3",,,alpha.x,<=1.00,,,0.5,1,3,3
2026-01-01T00:00Z,$first+,"2,3",,,beta,<=1.00,,,0.5,1,3,3
2026-01-01T00:00Z,$first,"2,3",,,gamma,<=1.00,,,0.5,1,3,3
2026-01-01T00:00Z,0123abcd,"2,3",,,alpha.y,<=1.00,,,0.5,1,3,3
EOF
table() { python3 "$root/scripts/bench-history.py" table --history "$repo/bench/history" "$@"; }
mark() { awk -F' [|] ' -v row="$1" '$1 == "| " row { print $10 }' <<<"$2"; }
g add -A && g commit -q -m figures
text=$(table)
[ "$(mark alpha.x "$text")" = same ] || fail "alpha.x before any change: $(mark alpha.x "$text")"
[ "$(mark beta "$text")" = same ] || fail "beta before any change: $(mark beta "$text")"
[ "$(mark gamma "$text")" = "? (no program paths)" ] || fail "gamma: $(mark gamma "$text")"
[ "$(mark alpha.y "$text")" = "? (commit not here)" ] || fail "alpha.y: $(mark alpha.y "$text")"
echo two >"$repo/prog/a.cpp"
g commit -q -am "the program changes"
echo three >"$repo/prog/a.cpp"
g commit -q -am "the program changes again"
text=$(table)
[ "$(mark alpha.x "$text")" = "stale (2 commits)" ] || fail "alpha.x after two changes: $(mark alpha.x "$text")"
[ "$(mark beta "$text")" = same ] || fail "beta after changes elsewhere: $(mark beta "$text")"
[ "$(mark alpha.x "$(table --at HEAD~1)")" = "stale (1 commit)" ] ||
  fail "alpha.x told against the commit before: $(mark alpha.x "$(table --at HEAD~1)")"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "the set's goals and the table's stale marks hold"
