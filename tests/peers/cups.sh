#!/usr/bin/env bash
# Starts and stops a private CUPS server for the virtual-printer tests and for trying
# the printer by hand. It runs as whoever starts it, with every file under one folder:
# /etc/cups, /usr/lib/cups and the system's print service are never touched.
#
#   cups.sh start [dir]   writes <dir>/cups.env (KEY=VALUE lines, ready to export)
#   cups.sh stop [dir]    ends exactly the cupsd that start recorded
#   cups.sh status [dir]
#
# In a sanitizer run (ASAN_OPTIONS, UBSAN_OPTIONS or LSAN_OPTIONS set) the backends get
# those options and write their reports into <dir>/reports/sanitizer.<pid> (a folder every
# account may write into, since the printer's backend becomes the job's owner), and the
# error log keeps all they write on standard error.
#
# dir defaults to $ZT_CUPS_DIR or build/cups. The socket lies in <dir>/run (mode 0700),
# so only the owner reaches the server, whose administration is open to every client
# that does. ZT_CUPS_DATA_DIR and ZT_CUPS_PROGRAM_DIR, when set, reach the backends
# (and the programs they start) as ZENTOR_DATA_DIR and ZENTOR_PROGRAM_DIR. With
# ZT_CUPS_WATCH_PID set, the server stops when that process ends, even if it crashed.
#
# cups.env names:
#   CUPS_SERVER              the server's socket (libcups and lp/lpstat read it)
#   ZENTOR_CUPS_BACKEND_DIR  the server's backend folder, where "-setup" puts the backend
#   ZENTOR_CUPS_FILTER_DIR   the server's filter folder, where "-setup" puts the text filter
#   ZENTOR_SYSTEMCTL         a systemctl stand-in that starts and stops this server
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
cmd=${1:-status}
dir=${2:-${ZT_CUPS_DIR:-$repo/build/cups}}
dir=$(mkdir -p "$dir" && cd "$dir" && pwd)
pidfile=$dir/pid
socket=$dir/run/cups.sock
cupsd_exe=$(command -v cupsd || echo /usr/sbin/cupsd)

alive() { # pid exe
  [ -e "/proc/$1" ] && [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$2" ]
}

answering() {
  grep -q 'is running' < <(CUPS_SERVER=$socket lpstat -r 2>/dev/null)
}

stop_server() {
  local pid exe
  if [ -f "$dir/watch.pid" ]; then
    read -r pid exe <"$dir/watch.pid"
    # A stop run by the watcher must not end the watcher itself first.
    [ "$pid" != "$PPID" ] && [ "$pid" != "$$" ] && alive "$pid" "$exe" && kill -TERM "$pid" 2>/dev/null
    rm -f "$dir/watch.pid"
  fi
  [ -f "$pidfile" ] || return 0
  read -r pid exe <"$pidfile"
  if alive "$pid" "$exe"; then
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 1 200); do
      alive "$pid" "$exe" || break
      sleep 0.05
    done
    alive "$pid" "$exe" && kill -KILL "$pid" 2>/dev/null
  fi
  rm -f "$pidfile"
}

write_config() {
  mkdir -p "$dir"/{etc/ppd,etc/ssl,run,spool/tmp,cache,state/certs,log,reports,lib/backend}
  chmod 0700 "$dir/run"
  # Written by programs running as the job's owner; none of them may list or remove
  # another's report.
  chmod 1733 "$dir/reports"
  chmod 0755 "$dir" "$dir/lib" "$dir/lib/backend"
  for sub in daemon cgi-bin monitor notifier driver; do
    [ -e "/usr/lib/cups/$sub" ] && ln -sfn "/usr/lib/cups/$sub" "$dir/lib/$sub"
  done
  # The filter folder is the server's own (the system's filters linked in), so that
  # "-setup" can add the printer's filter without touching the system.
  [ -L "$dir/lib/filter" ] && rm -f "$dir/lib/filter"
  mkdir -p "$dir/lib/filter"
  chmod 0755 "$dir/lib/filter"
  ln -sf -t "$dir/lib/filter" /usr/lib/cups/filter/*
  local group setenv=""
  group=$(id -gn)
  [ -n "${ZT_CUPS_DATA_DIR:-}" ] && setenv="SetEnv ZENTOR_DATA_DIR $ZT_CUPS_DATA_DIR"$'\n'
  [ -n "${ZT_CUPS_PROGRAM_DIR:-}" ] && setenv+="SetEnv ZENTOR_PROGRAM_DIR $ZT_CUPS_PROGRAM_DIR"$'\n'
  # Backends talk back to this server (the printer's backend purges finished jobs).
  setenv+="SetEnv CUPS_SERVER $socket"
  # A sanitizer run (its options set): the backends and the programs they start get the
  # options too (cupsd hands on nothing but its SetEnv lines) and write their reports
  # into reports/sanitizer.<pid> here, and the error log keeps every line they write on
  # standard error (a line without a level counts as a debug line).
  local level=${ZT_CUPS_LOG_LEVEL:-info}
  if [ -n "${ASAN_OPTIONS:-}${UBSAN_OPTIONS:-}${LSAN_OPTIONS:-}" ]; then
    setenv+=$'\n'"SetEnv ASAN_OPTIONS ${ASAN_OPTIONS:-detect_leaks=1}:log_path=$dir/reports/sanitizer"
    setenv+=$'\n'"SetEnv UBSAN_OPTIONS ${UBSAN_OPTIONS:-print_stacktrace=1}:log_path=$dir/reports/sanitizer"
    [ -n "${LSAN_OPTIONS:-}" ] && setenv+=$'\n'"SetEnv LSAN_OPTIONS $LSAN_OPTIONS"
    level=debug
  fi
  cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/lib
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
SystemGroup $group
FileDevice No
$setenv
CONF
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen $socket
Browsing No
WebInterface No
LogLevel $level
MaxLogSize 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
  cat >"$dir/systemctl" <<STUB
#!/usr/bin/env bash
# systemctl stand-in for this server: start, stop, is-enabled, enable.
case "\${1:-}" in
start) exec "$here/cups.sh" start "$dir" >/dev/null ;;
stop) exec "$here/cups.sh" stop "$dir" ;;
is-enabled) echo enabled ;;
enable) exit 0 ;;
*) exit 1 ;;
esac
STUB
  chmod 0755 "$dir/systemctl"
}

start_server() {
  if [ -f "$pidfile" ]; then
    local pid exe
    read -r pid exe <"$pidfile"
    if alive "$pid" "$exe"; then
      echo "cups: already running in $dir"
      return 0
    fi
    rm -f "$pidfile"
  fi
  write_config
  "$cupsd_exe" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  echo "$! $(readlink -f "$cupsd_exe")" >"$pidfile"
  local pid=$!
  for _ in $(seq 1 600); do
    answering && break
    [ -e "/proc/$pid" ] || break
    sleep 0.05
  done
  if ! answering; then
    echo "cups: cupsd did not start; see $dir/log/error_log and $dir/log/cupsd.out" >&2
    return 1
  fi
  if [ -n "${ZT_CUPS_WATCH_PID:-}" ]; then
    local bash_exe
    bash_exe=$(readlink -f "$(command -v bash)")
    bash "$here/watch.sh" "$ZT_CUPS_WATCH_PID" "$here/cups.sh" stop "$dir" </dev/null >/dev/null 2>&1 &
    echo "$! $bash_exe" >"$dir/watch.pid"
  fi
  cat >"$dir/cups.env" <<ENV
CUPS_SERVER=$socket
ZENTOR_CUPS_BACKEND_DIR=$dir/lib/backend
ZENTOR_CUPS_FILTER_DIR=$dir/lib/filter
ZENTOR_SYSTEMCTL=$dir/systemctl
ENV
  echo "cups: started in $dir"
}

case "$cmd" in
start)
  if ! start_server; then
    stop_server
    exit 1
  fi
  ;;
stop)
  stop_server
  ;;
status)
  if [ -f "$pidfile" ] && answering; then
    echo "cups: running in $dir"
  else
    echo "cups: not running"
    exit 1
  fi
  ;;
*)
  echo "usage: cups.sh start|stop|status [dir]" >&2
  exit 2
  ;;
esac
