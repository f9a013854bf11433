#!/usr/bin/env bash
# Starts, stops and reports the local test servers, all on loopback ports chosen free at
# start: a locator, the test control server (with --icegrid: an IceGrid registry and node
# running two replicas of it, icegrid/peers-grid.xml, behind the locator), the log server,
# a glacier2router, the portal stub (the web server), the update-server stub (two ports
# serving <dir>/updates), the media relay (the access server's media side) and the file
# servers (each with its folder under <dir>, reached without the router).
#
#   peers.sh start [--no-portal] [--no-relay] [--icegrid] [--two-routers] [dir]
#                          endpoints go to <dir>/peers.env (KEY=VALUE lines)
#   peers.sh stop [dir]    ends exactly the processes that start recorded
#   peers.sh status [dir]
#
# dir defaults to $ZT_PEERS_DIR or build/peers; the server executables come from
# $ZT_PEERS_BIN (default build/ci/bin). ZT_PEERS_SCENARIO names a scenario file for
# the control server. With ZT_PEERS_WATCH_PID set, the peers stop when that process ends.
# ZT_PEERS_AUDIO_CLIENTS="a b" also starts a private sound server (PULSE_SERVER in the
# env file) with, per client c, a speaker sink "spk_c" and a virtual microphone "mic_c"
# fed through the sink "mic_feed_c", each sink kept busy by a silent stream (an idle null
# sink runs in 2-second blocks).
# ZT_PEERS_FILE_SERVERS sets how many file servers run (default 2); with
# ZT_PEERS_FS_SHARED=1 they share one folder, as real servers synchronise their stores.
# Each reads scripted faults from <dir>/fileserver<n>.faults (see file_server/main.cpp).
#
# With --icegrid the control server runs on IceGrid as an operator deploys it. The registry
# has no pattern names, so the router asks the locator in front of it, which
# maps every meeting's "c<m>-ReplicaConfCtrlAdapters" onto the replica group
# "ConfCtrlReplicas" and asks the registry for everything else. Ordered load balancing
# serves replica 1 (CONTROL_PORT, SCRIPT_PROXY) while it runs and replica 2
# (CONTROL2_PORT, SCRIPT2_PROXY) after it is gone; the replicas keep their state apart.
# GRID_ADMIN_CONFIG is a configuration for icegridadmin ("server pid ConfCtrl-1", ...).
# Without it (the default) the locator holds the names itself and one control server runs.
#
# With --two-routers the meeting has two access servers, as the access choice reads them
# from ACSSVR: "1" (glacier2router "router" and the media relay on 127.0.0.1) and "2"
# (glacier2router "router2" on 127.0.0.2, ROUTER2_PORT, and a media relay "relay2" there),
# both in front of the same servers. The control server's "Locate.Result" names the one
# a login uses (1 unless scripted).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
cmd=${1:-status}
[ $# -gt 0 ] && shift
with_portal=1
with_relay=1
with_icegrid=0
with_router2=0
dir=
for arg in "$@"; do
  case "$arg" in
  --no-portal) with_portal=0 ;;
  --no-relay) with_relay=0 ;;
  --icegrid) with_icegrid=1 ;;
  --no-icegrid) with_icegrid=0 ;;
  --two-routers) with_router2=1 ;;
  -*)
    echo "peers: unknown option $arg" >&2
    exit 2
    ;;
  *) dir=$arg ;;
  esac
done
dir=${dir:-${ZT_PEERS_DIR:-$repo/build/peers}}
bin=${ZT_PEERS_BIN:-$repo/build/ci/bin}
host=127.0.0.1
# The second access server's address (--two-routers): another host text on loopback.
host2=127.0.0.2

pidfile=$dir/pids

alive() { # pid exe
  [ -e "/proc/$1" ] && [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$2" ]
}

# Waits up to N times 50 ms until no server of the pid file (but the watcher) runs.
servers_gone() { # N
  local pid exe left
  for _ in $(seq 1 "$1"); do
    left=0
    while read -r pid exe; do [ "$pid" != "$PPID" ] && alive "$pid" "$exe" && left=1; done <"$pidfile"
    [ $left -eq 0 ] && return 0
    sleep 0.05
  done
  return 1
}

stop_all() {
  [ -f "$pidfile" ] || return 0
  local pid exe
  # A stop run by the watcher must not end the watcher before the others.
  while read -r pid exe; do
    [ "$pid" = "$PPID" ] && continue
    alive "$pid" "$exe" && kill -TERM "$pid" 2>/dev/null
  done <"$pidfile"
  servers_gone 50
  while read -r pid exe; do
    [ "$pid" = "$PPID" ] && continue
    alive "$pid" "$exe" && kill -KILL "$pid" 2>/dev/null
  done <"$pidfile"
  # A killed process still runs until the kernel has ended it, which a loaded machine does
  # some time later: the stop returns once every server is gone, as its callers expect.
  servers_gone 200
  rm -f "$pidfile" "$dir/peers.env" "$dir/fileserver.key"
}

# Both waits end early when the server ended; their limits (30 s) leave a loaded machine
# time to start it.
wait_line() { # log pattern pid name: the first matching line of a server's output
  local line
  for _ in $(seq 1 1500); do
    line=$(grep -m1 -E "$2" "$1" 2>/dev/null) && { echo "$line"; return 0; }
    [ -e "/proc/$3" ] || break
    sleep 0.02
  done
  echo "peers: $4 did not start; see $1" >&2
  return 1
}

listens() { # port pid: whether that process holds the listening socket of the port
  local hex inode fd
  hex=$(printf '%04X' "$1")
  for inode in $(awk -v p=":$hex" '$2 ~ p"$" && $4 == "0A" { print $10 }' /proc/net/tcp /proc/net/tcp6 2>/dev/null); do
    for fd in /proc/"$2"/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "socket:[$inode]" ] && return 0
    done
  done
  return 1
}

wait_port() { # port pid name [address]
  # A port another test's server took after it was chosen answers too; only the
  # server's own listening socket counts (the start then fails and is tried again).
  for _ in $(seq 1 1500); do
    (exec 3<>"/dev/tcp/${4:-$host}/$1") 2>/dev/null && listens "$1" "$2" && return 0
    [ -e "/proc/$2" ] || break
    sleep 0.02
  done
  echo "peers: $3 did not start; see $dir/$3.log" >&2
  return 1
}

grid_admin() { # icegridadmin commands...
  local args=() c
  for c in "$@"; do args+=(-e "$c"); done
  icegridadmin "--Ice.Config=$dir/icegrid-admin.cfg" "${args[@]}" </dev/null
}

# The registry and node in one process; deploy_grid deploys and starts both replicas
# later, so that the registry starts while the other servers do.
start_grid() { # registry port, control ports 1 and 2, file servers
  local grid_port=$1 c1=$2 c2=$3 file_servers=$4
  rm -rf "$dir/icegrid"
  mkdir -p "$dir/icegrid/registry" "$dir/icegrid/node"
  cat >"$dir/icegrid.cfg" <<CFG
IceGrid.InstanceName=IceGrid
IceGrid.Registry.Client.Endpoints=tcp -h $host -p $grid_port
IceGrid.Registry.Server.Endpoints=tcp -h $host
IceGrid.Registry.Internal.Endpoints=tcp -h $host
IceGrid.Registry.LMDB.Path=$dir/icegrid/registry
IceGrid.Registry.LMDB.MapSize=16
IceGrid.Registry.Discovery.Enabled=0
IceGrid.Registry.AdminPermissionsVerifier=IceGrid/NullPermissionsVerifier
IceGrid.Node.Name=peers
IceGrid.Node.Endpoints=tcp -h $host
IceGrid.Node.Data=$dir/icegrid/node
IceGrid.Node.CollocateRegistry=1
IceGrid.Node.AllowRunningServersAsRoot=1
IceGrid.Node.Trace.Activator=1
Ice.Default.Locator=IceGrid/Locator:tcp -h $host -p $grid_port
Ice.Warn.Connections=0
CFG
  cat >"$dir/icegrid-admin.cfg" <<CFG
Ice.Default.Locator=IceGrid/Locator:tcp -h $host -p $grid_port
IceGridAdmin.Username=peers
IceGridAdmin.Password=peers
CFG
  local esc=(-e "s|@HOST@|$host|" -e "s|@BIN@|$bin|" -e "s|@USER@|$(id -un)|" -e "s|@DIR@|$dir|"
    -e "s|@SCENARIO@|${ZT_PEERS_SCENARIO:-}|" -e "s|@FILE_SERVERS@|$file_servers|"
    -e "s|@CONTROL1_PORT@|$c1|" -e "s|@CONTROL2_PORT@|$c2|")
  sed "${esc[@]}" "$here/icegrid/peers-grid.xml" >"$dir/icegrid.xml"
  launch icegrid icegridnode "--Ice.Config=$dir/icegrid.cfg"
  grid_pid=$last_pid
}

# The replicas' processes go to the pid file like every other server's.
deploy_grid() {
  local node_pid=$grid_pid
  # Tried until the registry answers; one that did not get its port has ended.
  local added=0
  for _ in $(seq 1 200); do
    grid_admin "application add $dir/icegrid.xml" >>"$dir/icegrid-admin.log" 2>&1 && { added=1; break; }
    [ -e "/proc/$node_pid" ] || break
    sleep 0.05
  done
  [ $added -eq 1 ] || { echo "peers: the deployment failed; see $dir/icegrid-admin.log" >&2; return 1; }
  local n pids exe
  exe=$(readlink -f "$bin/zt_peer_control")
  read -r -a pids <<<"$(grid_admin "server start ConfCtrl-1" "server start ConfCtrl-2" \
    "server pid ConfCtrl-1" "server pid ConfCtrl-2" 2>>"$dir/icegrid-admin.log" | tr '\n' ' ')"
  [ ${#pids[@]} -eq 2 ] ||
    { echo "peers: the control server replicas did not start; see $dir/control1.log" >&2; return 1; }
  # "server start" returned once the replicas' adapters were registered: they listen.
  for n in 0 1; do echo "${pids[$n]} $exe" >>"$pidfile"; done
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

start_audio() {
  command -v pulseaudio >/dev/null && command -v pacat >/dev/null ||
    { echo "peers: pulseaudio or pacat not installed" >&2; return 1; }
  local runtime=$dir/pulse
  mkdir -p -m 700 "$runtime"
  local modules=(--load="module-native-protocol-unix auth-anonymous=1 socket=$runtime/native")
  local c
  for c in $ZT_PEERS_AUDIO_CLIENTS; do
    modules+=(--load="module-null-sink sink_name=spk_$c rate=48000 channels=2 sink_properties=device.description=spk_$c")
    modules+=(--load="module-null-sink sink_name=mic_feed_$c rate=48000 channels=1 sink_properties=device.description=mic_feed_$c")
    modules+=(--load="module-remap-source master=mic_feed_$c.monitor source_name=mic_$c source_properties=device.description=mic_$c")
  done
  # A private runtime folder and home: nothing of the user's own sound server is touched.
  HOME=$runtime XDG_RUNTIME_DIR=$runtime launch pulse pulseaudio --daemonize=no -n --exit-idle-time=-1 \
    --disallow-exit --log-target=file:"$dir/pulse.log" "${modules[@]}"
  local pulse_pid=$last_pid
  for _ in $(seq 1 200); do
    PULSE_SERVER=unix:$runtime/native pactl info >/dev/null 2>&1 && break
    [ -e "/proc/$pulse_pid" ] || break
    sleep 0.05
  done
  PULSE_SERVER=unix:$runtime/native pactl info >/dev/null 2>&1 ||
    { echo "peers: the sound server did not start; see $dir/pulse.log" >&2; return 1; }
  for c in $ZT_PEERS_AUDIO_CLIENTS; do
    for sink in spk_$c mic_feed_$c; do
      local channels=2
      [ "$sink" = "mic_feed_$c" ] && channels=1
      launch "keep_$sink" pacat --server="unix:$runtime/native" --playback --latency-msec=10 -d "$sink" \
        --rate=48000 --channels=$channels --format=s16le /dev/zero
    done
  done
}

start_all() {
  mkdir -p "$dir"
  for exe in zt_peer_locator zt_peer_control zt_peer_logserver zt_peer_fileserver; do
    [ -x "$bin/$exe" ] || { echo "peers: $bin/$exe missing; build first" >&2; return 1; }
  done
  command -v glacier2router >/dev/null || { echo "peers: glacier2router not installed" >&2; return 1; }
  if [ $with_icegrid -eq 1 ]; then
    command -v icegridnode >/dev/null && command -v icegridadmin >/dev/null ||
      { echo "peers: icegridnode or icegridadmin not installed" >&2; return 1; }
  fi
  if [ $with_relay -eq 1 ] && [ ! -x "$bin/media_relay" ]; then
    echo "peers: $bin/media_relay missing; build first (or --no-relay)" >&2
    return 1
  fi
  if [ $with_portal -eq 1 ] && [ ! -x /usr/bin/python3 ]; then
    echo "peers: /usr/bin/python3 missing (or --no-portal)" >&2
    return 1
  fi
  local fs_count=${ZT_PEERS_FILE_SERVERS:-2}
  local ports
  read -r -a ports < <("$bin/zt_peer_locator" --free-ports $((9 + fs_count)))
  local locator_port=${ports[0]} control_port=${ports[1]} log_port=${ports[2]} router_port=${ports[3]}
  local router_server_port=${ports[4]} grid_port=${ports[5]} control2_port=${ports[6]}
  local fs_ports=("${ports[@]:7:fs_count}")
  local router2_port=${ports[$((7 + fs_count))]} router2_server_port=${ports[$((8 + fs_count))]}
  : >"$pidfile"

  # The key with which the control server vouches for members at the file servers; kept
  # in a file only the owner reads, never on a command line.
  (umask 077 && head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$dir/fileserver.key")
  local file_servers="" p
  for p in "${fs_ports[@]}"; do
    file_servers+="${file_servers:+;}FSWorker:tcp -h $host -p $p"
  done
  [ $with_icegrid -eq 1 ] && { start_grid "$grid_port" "$control_port" "$control2_port" "$file_servers" || return 1; }

  local common="--Ice.Default.EncodingVersion=1.0 --Ice.MessageSizeMax=10240 --Ice.Warn.Connections=0"
  local locator="Locator:tcp -h $host -p $locator_port"

  local n port folder fs_env=""
  for ((n = 1; n <= fs_count; n++)); do
    port=${fs_ports[$((n - 1))]}
    folder=$dir/fileserver$n
    [ "${ZT_PEERS_FS_SHARED:-0}" = 1 ] && folder=$dir/fileserver
    mkdir -p "$folder"
    : >"$dir/fileserver$n.faults"
    launch fileserver$n "$bin/zt_peer_fileserver" $common \
      "--FileServer.Endpoints=tcp -h $host -p $port" "--FileServer.Folder=$folder" \
      "--FileServer.KeyFile=$dir/fileserver.key" "--FileServer.FaultFile=$dir/fileserver$n.faults" \
      "--FileServer.SharedStore=${ZT_PEERS_FS_SHARED:-0}" \
      "--FileServer.SessionTimeoutMs=${ZT_PEERS_FS_SESSION_TIMEOUT_MS:-60000}" \
      "--FileServer.PullWindow=${ZT_PEERS_FS_PULL_WINDOW:-48}"
    wait_port "$port" "$last_pid" fileserver$n || return 1
    fs_env+="FILE_SERVER${n}_PROXY=FSWorker:tcp -h $host -p $port
FILE_SERVER${n}_FAULTS=$dir/fileserver$n.faults
"
  done

  mkdir -p "$dir/logserver"
  launch logserver "$bin/zt_peer_logserver" $common \
    "--LogServer.Endpoints=tcp -h $host -p $log_port" "--Peer.LogDir=$dir/logserver"
  wait_port "$log_port" "$last_pid" logserver || return 1

  local grid_env=
  if [ $with_icegrid -eq 1 ]; then
    deploy_grid || return 1
    local grid_locator="IceGrid/Locator:tcp -h $host -p $grid_port"
    launch locator "$bin/zt_peer_locator" $common \
      "--Locator.Endpoints=tcp -h $host -p $locator_port" "--Peer.Forward=$grid_locator" \
      "--Peer.Alias.1=c*-ReplicaConfCtrlAdapters ConfCtrlReplicas"
    wait_port "$locator_port" "$last_pid" locator || return 1
    grid_env="GRID_PORT=$grid_port
GRID_LOCATOR_PROXY=$grid_locator
GRID_ADMIN_CONFIG=$dir/icegrid-admin.cfg
CONTROL2_PORT=$control2_port
SCRIPT2_PROXY=Script:tcp -h $host -p $control2_port"
  else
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
  fi

  router_config() { # client address, client port, server port
    cat <<CFG
Glacier2.InstanceName=Access
Glacier2.Client.Endpoints=tcp -h $1 -p $2
Glacier2.Server.Endpoints=tcp -h $host -p $3
Glacier2.PermissionsVerifier=Access/NullPermissionsVerifier
Glacier2.SessionTimeout=60
Ice.Default.Locator=$locator
Ice.Default.EncodingVersion=1.0
Ice.MessageSizeMax=10240
Ice.Warn.Connections=0
CFG
  }
  router_config "$host" "$router_port" "$router_server_port" >"$dir/router.cfg"
  launch router glacier2router "--Ice.Config=$dir/router.cfg"
  wait_port "$router_port" "$last_pid" router || return 1
  local router2_env=
  if [ $with_router2 -eq 1 ]; then
    router_config "$host2" "$router2_port" "$router2_server_port" >"$dir/router2.cfg"
    launch router2 glacier2router "--Ice.Config=$dir/router2.cfg"
    wait_port "$router2_port" "$last_pid" router2 "$host2" || return 1
    router2_env="ROUTER2_PORT=$router2_port
ROUTER2_PROXY=Access/router:tcp -h $host2 -p $router2_port"
  fi

  local pulse_server=""
  if [ -n "${ZT_PEERS_AUDIO_CLIENTS:-}" ]; then
    start_audio || return 1
    pulse_server="unix:$dir/pulse/native"
  fi
  local portal_env= relay_env= line
  if [ $with_portal -eq 1 ]; then
    launch portal /usr/bin/python3 "$here/portal_stub/portal_stub.py" --address-book "$here/portal_stub/address_book.json"
    line=$(wait_line "$dir/portal.log" '^PORT [0-9]+' "$last_pid" portal) || return 1
    local portal_port=${line#PORT }
    wait_port "$portal_port" "$last_pid" portal || return 1
    portal_env="PORTAL_PORT=$portal_port
PORTAL_URL=http://$host:$portal_port
WEBSVR=$host:$portal_port"
    # The update servers: the releases zt_update_release lays out below <dir>/updates.
    mkdir -p "$dir/updates"
    launch update /usr/bin/python3 "$here/update_stub/update_stub.py" --root "$dir/updates" --ports 2 --detached
    wait_line "$dir/update.log" '^READY' "$last_pid" update >/dev/null || return 1
    local update_ports
    update_ports=$(sed -n 's/^PORT //p' "$dir/update.log" | head -2 | tr '\n' ' ')
    local p1 p2
    read -r p1 p2 <<<"$update_ports"
    wait_port "$p1" "$last_pid" update || return 1
    portal_env="$portal_env
UPDATE_ROOT=$dir/updates
UPDSVR=$host:$p1;$host:$p2"
  fi
  if [ $with_relay -eq 1 ]; then
    launch relay "$bin/media_relay"
    line=$(wait_line "$dir/relay.log" 'MEDIA_RELAY READY' "$last_pid" relay) || return 1
    local media_port media_control
    media_port=$(sed -n 's/.*port=\([0-9]*\).*/\1/p' <<<"$line")
    media_control=$(sed -n 's/.*control=\([0-9]*\).*/\1/p' <<<"$line")
    relay_env="MEDIA_PORT=$media_port
MEDIA_CONTROL_PORT=$media_control
ACSSVR=1:$host:$media_port:$router_port"
    if [ $with_router2 -eq 1 ]; then
      launch relay2 "$bin/media_relay" --address "$host2"
      line=$(wait_line "$dir/relay2.log" 'MEDIA_RELAY READY' "$last_pid" relay2) || return 1
      media_port=$(sed -n 's/.*port=\([0-9]*\).*/\1/p' <<<"$line")
      relay_env="$relay_env;2:$host2:$media_port:$router2_port"
    fi
  fi

  if [ -n "${ZT_PEERS_WATCH_PID:-}" ]; then
    # Ends the peers when the process that started them is gone, even if it crashed.
    launch watch bash "$here/watch.sh" "$ZT_PEERS_WATCH_PID" "$here/peers.sh" stop "$dir"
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
PULSE_SERVER=$pulse_server
FILE_SERVERS=$fs_count
FILE_SERVER_KEY_FILE=$dir/fileserver.key
${fs_env%$'\n'}
ENV
  [ -n "$grid_env" ] && echo "$grid_env" >>"$dir/peers.env"
  [ -n "$router2_env" ] && echo "$router2_env" >>"$dir/peers.env"
  [ -n "$portal_env" ] && echo "$portal_env" >>"$dir/peers.env"
  [ -n "$relay_env" ] && echo "$relay_env" >>"$dir/peers.env"
  echo "peers: started in $dir"
}

case "$cmd" in
start)
  if [ -f "$pidfile" ]; then
    echo "peers: already started in $dir (run stop first)" >&2
    exit 1
  fi
  # The ports are chosen free just before the servers bind them: another test starting
  # its own servers at that moment may take one first, and the server that lost it ends.
  # A start that fails is therefore tried again on fresh ports.
  for attempt in 1 2 3; do
    start_all && exit 0
    stop_all
    [ $attempt -lt 3 ] && echo "peers: trying again on fresh ports" >&2
  done
  exit 1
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
  echo "usage: peers.sh start [--no-portal] [--no-relay] [--icegrid] [--two-routers] [dir] | stop [dir] | status [dir]" >&2
  exit 2
  ;;
esac
