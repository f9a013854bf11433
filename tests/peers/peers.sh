#!/usr/bin/env bash
# Starts, stops and reports the local test servers, all on loopback ports chosen free at
# start: a locator, the test control server, the log server, a glacier2router and two
# file servers (each with its folder under <dir>, reached without the router).
#
#   peers.sh start [dir]   ports and proxies go to <dir>/peers.env (KEY=VALUE lines)
#   peers.sh stop [dir]    ends exactly the processes that start recorded
#   peers.sh status [dir]
#
# dir defaults to $ZT_PEERS_DIR or build/peers; the server executables come from
# $ZT_PEERS_BIN (default build/ci/bin). ZT_PEERS_SCENARIO names a scenario file for
# the control server. With ZT_PEERS_WATCH_PID set, the peers stop when that process ends.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
cmd=${1:-status}
dir=${2:-${ZT_PEERS_DIR:-$repo/build/peers}}
bin=${ZT_PEERS_BIN:-$repo/build/ci/bin}
host=127.0.0.1

pidfile=$dir/pids

alive() { # pid exe
  [ -e "/proc/$1" ] && [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$2" ]
}

stop_all() {
  [ -f "$pidfile" ] || return 0
  local pid exe left
  # A stop run by the watcher must not end the watcher before the others.
  while read -r pid exe; do
    [ "$pid" = "$PPID" ] && continue
    alive "$pid" "$exe" && kill -TERM "$pid" 2>/dev/null
  done <"$pidfile"
  for _ in $(seq 1 50); do
    left=0
    while read -r pid exe; do [ "$pid" != "$PPID" ] && alive "$pid" "$exe" && left=1; done <"$pidfile"
    [ $left -eq 0 ] && break
    sleep 0.05
  done
  while read -r pid exe; do
    [ "$pid" = "$PPID" ] && continue
    alive "$pid" "$exe" && kill -KILL "$pid" 2>/dev/null
  done <"$pidfile"
  rm -f "$pidfile" "$dir/peers.env" "$dir/fileserver.key"
}

wait_port() { # port pid name
  for _ in $(seq 1 200); do
    (exec 3<>"/dev/tcp/$host/$1") 2>/dev/null && return 0
    [ -e "/proc/$2" ] || break
    sleep 0.02
  done
  echo "peers: $3 did not start; see $dir/$3.log" >&2
  return 1
}

launch() { # name log command...
  local name=$1
  shift
  # The path is resolved here: right after the fork the child may not have run exec yet.
  local exe
  exe=$(readlink -f "$(command -v "$1")")
  "$@" >"$dir/$name.log" 2>&1 &
  local pid=$!
  echo "$pid $exe" >>"$pidfile"
  last_pid=$pid
}

start_all() {
  mkdir -p "$dir"
  if [ -f "$pidfile" ]; then
    echo "peers: already started in $dir (run stop first)" >&2
    return 1
  fi
  for exe in zt_peer_locator zt_peer_control zt_peer_logserver zt_peer_fileserver; do
    [ -x "$bin/$exe" ] || { echo "peers: $bin/$exe missing; build first" >&2; return 1; }
  done
  command -v glacier2router >/dev/null || { echo "peers: glacier2router not installed" >&2; return 1; }
  read -r locator_port control_port log_port router_port router_server_port fs1_port fs2_port \
    < <("$bin/zt_peer_locator" --free-ports 7)
  : >"$pidfile"

  # The key with which the control server vouches for members at the file servers; kept
  # in a file only the owner reads, never on a command line.
  (umask 077 && head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$dir/fileserver.key")
  local file_servers="FSWorker:tcp -h $host -p $fs1_port;FSWorker:tcp -h $host -p $fs2_port"

  local common="--Ice.Default.EncodingVersion=1.0 --Ice.MessageSizeMax=10240 --Ice.Warn.Connections=0"
  local locator="Locator:tcp -h $host -p $locator_port"

  launch locator "$bin/zt_peer_locator" $common \
    "--Locator.Endpoints=tcp -h $host -p $locator_port" \
    "--Peer.Alias.1=c*-ReplicaConfCtrlAdapters ConfCtrl" \
    "--Peer.Object.1=d0/AccessM ConfCtrl"
  wait_port "$locator_port" "$last_pid" locator || return 1

  launch control "$bin/zt_peer_control" $common "--Ice.Default.Locator=$locator" \
    "--Control.Endpoints=tcp -h $host -p $control_port" --Control.AdapterId=ConfCtrl \
    "--Peer.Scenario=${ZT_PEERS_SCENARIO:-}" \
    "--Peer.FileServers=$file_servers" "--Peer.FileServerKeyFile=$dir/fileserver.key"
  wait_port "$control_port" "$last_pid" control || return 1

  local n port
  for n in 1 2; do
    port=$fs1_port
    [ $n -eq 2 ] && port=$fs2_port
    mkdir -p "$dir/fileserver$n"
    launch fileserver$n "$bin/zt_peer_fileserver" $common \
      "--FileServer.Endpoints=tcp -h $host -p $port" "--FileServer.Folder=$dir/fileserver$n" \
      "--FileServer.KeyFile=$dir/fileserver.key" \
      "--FileServer.SessionTimeoutMs=${ZT_PEERS_FS_SESSION_TIMEOUT_MS:-60000}"
    wait_port "$port" "$last_pid" fileserver$n || return 1
  done

  mkdir -p "$dir/logserver"
  launch logserver "$bin/zt_peer_logserver" $common \
    "--LogServer.Endpoints=tcp -h $host -p $log_port" "--Peer.LogDir=$dir/logserver"
  wait_port "$log_port" "$last_pid" logserver || return 1

  cat >"$dir/router.cfg" <<CFG
Glacier2.InstanceName=Access
Glacier2.Client.Endpoints=tcp -h $host -p $router_port
Glacier2.Server.Endpoints=tcp -h $host -p $router_server_port
Glacier2.PermissionsVerifier=Access/NullPermissionsVerifier
Glacier2.SessionTimeout=60
Ice.Default.Locator=$locator
Ice.Default.EncodingVersion=1.0
Ice.MessageSizeMax=10240
Ice.Warn.Connections=0
CFG
  launch router glacier2router "--Ice.Config=$dir/router.cfg"
  wait_port "$router_port" "$last_pid" router || return 1

  if [ -n "${ZT_PEERS_WATCH_PID:-}" ]; then
    # Ends the peers when the process that started them is gone, even if it crashed.
    launch watch bash -c "while kill -0 $ZT_PEERS_WATCH_PID 2>/dev/null; do sleep 0.2; done; \"$here/peers.sh\" stop \"$dir\""
  fi

  cat >"$dir/peers.env" <<ENV
LOCATOR_PORT=$locator_port
CONTROL_PORT=$control_port
LOG_PORT=$log_port
ROUTER_PORT=$router_port
ROUTER_SERVER_PORT=$router_server_port
LOCATOR_PROXY=$locator
ROUTER_PROXY=Access/router:tcp -h $host -p $router_port
SCRIPT_PROXY=Script:tcp -h $host -p $control_port
LOG_PROXY=Log/ClientLogServer:tcp -h $host -p $log_port
LOG_DIR=$dir/logserver
FILE_SERVER1_PROXY=FSWorker:tcp -h $host -p $fs1_port
FILE_SERVER2_PROXY=FSWorker:tcp -h $host -p $fs2_port
ENV
  echo "peers: started in $dir"
}

case "$cmd" in
start)
  if ! start_all; then
    stop_all
    exit 1
  fi
  ;;
stop)
  stop_all
  ;;
status)
  [ -f "$pidfile" ] || { echo "peers: not started"; exit 1; }
  rc=0
  while read -r pid exe; do
    if alive "$pid" "$exe"; then echo "running $pid $exe"; else echo "gone    $pid $exe"; rc=1; fi
  done <"$pidfile"
  exit $rc
  ;;
*)
  echo "usage: peers.sh start|stop|status [dir]" >&2
  exit 2
  ;;
esac
