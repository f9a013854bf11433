#!/usr/bin/env bash
# Starts and stops Debian's tinyproxy for the launched runs and for trying a proxy by
# hand: on a free loopback port, demanding a Basic login when one is given, with its
# configuration, log and process id under one folder (/etc/tinyproxy is never read).
#
#   tinyproxy.sh start dir [user password]   writes <dir>/tinyproxy.env
#   tinyproxy.sh stop dir                    ends exactly the tinyproxy that start recorded
#
# tinyproxy.env names TINYPROXY_PORT, TINYPROXY_ADDRESS (127.0.0.1:port) and TINYPROXY_LOG,
# where each request it passes on leaves "Established connection to host".
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/loopback-server.sh"
cmd=${1:-}
dir=${2:-}
[ -n "$dir" ] || { echo "usage: tinyproxy.sh start|stop dir [user password]" >&2; exit 2; }
mkdir -p "$dir" && dir=$(cd "$dir" && pwd)
exe=$(command -v tinyproxy) || { echo "tinyproxy.sh: no tinyproxy (scripts/install-deps.sh installs it)" >&2; exit 1; }

stop_proxy() {
  local pid
  [ -f "$dir/tinyproxy.pid" ] || return 0
  read -r pid <"$dir/tinyproxy.pid"
  server_end "$pid" "$(readlink -f "$exe")" 100
  rm -f "$dir/tinyproxy.pid"
}

case $cmd in
start)
  stop_proxy
  # A port found free may be taken before tinyproxy binds it: then another is tried.
  for _ in 1 2 3 4 5; do
    port=$(loopback_free_port)
    {
      printf 'Port %s\nListen 127.0.0.1\nTimeout 30\nMaxClients 50\nLogLevel Connect\n' "$port"
      printf 'LogFile "%s"\n' "$dir/tinyproxy.log"
      [ -n "${3:-}" ] && printf 'BasicAuth %s %s\n' "$3" "${4:-}"
    } >"$dir/tinyproxy.conf"
    chmod 600 "$dir/tinyproxy.conf"
    if server_run "$dir/tinyproxy.out" "$dir/tinyproxy.pid" "$port" 200 "$exe" -d -c "$dir/tinyproxy.conf"; then
      printf 'TINYPROXY_PORT=%s\nTINYPROXY_ADDRESS=127.0.0.1:%s\nTINYPROXY_LOG=%s\n' "$port" "$port" \
        "$dir/tinyproxy.log" >"$dir/tinyproxy.env"
      exit 0
    fi
    stop_proxy
  done
  echo "tinyproxy.sh: tinyproxy did not start (see $dir/tinyproxy.out)" >&2
  exit 1
  ;;
stop) stop_proxy ;;
*) echo "usage: tinyproxy.sh start|stop dir [user password]" >&2; exit 2 ;;
esac
