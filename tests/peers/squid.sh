#!/usr/bin/env bash
# Starts and stops Debian's squid for the launched runs and for trying a proxy by hand, as
# a user runs it: the package's own /etc/squid/squid.conf copied into a folder, with only
# what a user changes (a free loopback port in place of 3128; the process id and the logs
# in that folder). Its rules stay as shipped: localhost may use it, and it grants tunnels
# (CONNECT) to port 443 only. The machine's own squid and its files are never touched.
#
#   squid.sh start dir    writes <dir>/squid.env
#   squid.sh stop dir     ends exactly the squid that start recorded
#
# squid.env names SQUID_PORT, SQUID_ADDRESS (127.0.0.1:port) and SQUID_LOG, the access
# log, where a refused tunnel leaves "TCP_DENIED/403 ... CONNECT host:port". squid leaves
# root for its own user ("proxy"), which writes its logs and process id: they go to a
# folder of their own under TMPDIR (named in <dir>/squid.logs), which stop removes, as
# the given folder may be closed to other users.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/loopback-server.sh"
cmd=${1:-}
dir=${2:-}
[ -n "$dir" ] || { echo "usage: squid.sh start|stop dir" >&2; exit 2; }
mkdir -p "$dir" && dir=$(cd "$dir" && pwd)
exe=/usr/sbin/squid
shipped=/etc/squid/squid.conf
[ -x "$exe" ] && [ -r "$shipped" ] || { echo "squid.sh: no squid (scripts/install-deps.sh installs it)" >&2; exit 1; }

stop_proxy() {
  local pid
  [ -f "$dir/squid.run.pid" ] || return 0
  read -r pid <"$dir/squid.run.pid"
  # squid waits half a minute for open connections after a TERM: a test's proxy has
  # nothing to finish.
  server_end "$pid" "$exe" 10 100
  rm -f "$dir/squid.run.pid"
  if [ -f "$dir/squid.logs" ]; then
    # What the run left stays readable in the given folder.
    read -r logs <"$dir/squid.logs"
    cp "$logs"/*.log "$dir/" 2>/dev/null
    case $logs in */zt-squid-*) rm -rf "$logs" ;; esac
    rm -f "$dir/squid.logs"
  fi
}

case $cmd in
start)
  stop_proxy
  # A port found free may be taken before squid binds it: then another is tried.
  for _ in 1 2 3 4 5; do
    logs=$(mktemp -d "${TMPDIR:-/tmp}/zt-squid-XXXXXX") || exit 1
    chmod 0777 "$logs"
    echo "$logs" >"$dir/squid.logs"
    port=$(loopback_free_port)
    {
      sed -E "s/^http_port [0-9]+$/http_port 127.0.0.1:$port/" "$shipped"
      printf 'pid_filename %s\naccess_log %s\ncache_log %s\n' "$logs/squid.pid" "$logs/access.log" "$logs/cache.log"
    } >"$dir/squid.conf"
    if server_run "$dir/squid.out" "$dir/squid.run.pid" "$port" 600 "$exe" -N -f "$dir/squid.conf"; then
      printf 'SQUID_PORT=%s\nSQUID_ADDRESS=127.0.0.1:%s\nSQUID_LOG=%s\n' "$port" "$port" \
        "$logs/access.log" >"$dir/squid.env"
      exit 0
    fi
    stop_proxy
  done
  echo "squid.sh: squid did not start (see $dir/squid.out and $dir/cache.log)" >&2
  exit 1
  ;;
stop) stop_proxy ;;
*) echo "usage: squid.sh start|stop dir" >&2; exit 2 ;;
esac
