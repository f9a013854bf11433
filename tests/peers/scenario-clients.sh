# Headless scenario clients (zt_member_client and the like) run by the scenario scripts,
# for scripts that source this file (bash). Each client writes WORK/<name>.out; the
# script keeps the clients' process ids in the array pids, in the order of its names,
# its build's programs folder in bin and its work folder in work.
#
#   clients_start_peers REPO SCENARIO
#       starts the local test servers in WORK/peers with the control server's scenario
#       (they stop when the script ends) and sets ROUTER_PORT, SCRIPT_PROXY and ACSSVR
#       from their env file; ends the script when they do not start
#   clients_cleanup REPO
#       the scripts' exit trap: ends the clients still running, stops the servers and
#       removes WORK
#   clients_wait WORK TENTHS DONE_CMD [ARGS...]
#       waits until DONE_CMD succeeds, a client printed a "FAILED" line or every client
#       ended, for at most TENTHS tenths of a second
#   clients_finish WORK NAMES...
#       tells the clients to quit (WORK/sync/quit), waits for them and prints each one's
#       output under "== <name>"; 1 when a client failed

# The servers start through peers_start.
. "$(dirname "${BASH_SOURCE[0]}")/meeting-run.sh"

clients_start_peers() {
  peers_start "$1" "$bin" "$work/peers" "$2" || exit 1
}

clients_cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  ZT_PEERS_BIN=$bin "$1/tests/peers/peers.sh" stop "$work/peers" >/dev/null 2>&1
  if [ -n "${ZT_KEEP_DIR:-}" ]; then
    echo "clients: the work folder is kept: $work" >&2
    return
  fi
  rm -rf "$work"
}

clients_wait() {
  local work=$1 tenths=$2 pid alive
  shift 2
  for _ in $(seq 1 "$tenths"); do
    "$@" && return 0
    grep -qh '^FAILED' "$work"/*.out 2>/dev/null && return 1
    alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ $alive -eq 0 ] && return 1
    sleep 0.1
  done
  return 1
}

clients_finish() {
  local work=$1 idx name result=0
  shift
  local names=("$@")
  touch "$work/sync/quit"
  for idx in "${!pids[@]}"; do
    wait "${pids[$idx]}" || { echo "client ${names[$idx]} failed" >&2; result=1; }
  done
  pids=()
  for name in "${names[@]}"; do
    echo "== $name"
    cat "$work/$name.out"
  done
  return $result
}
