# A server started on a free loopback port and ended again, for the scripts that start
# Debian's proxies (squid.sh, tinyproxy.sh) and source this file (bash).
#
#   loopback_free_port                     a port free on 127.0.0.1 now (it may be taken
#       before the server binds it)
#   loopback_answers PORT                  0 when something accepts connections on
#       127.0.0.1:PORT
#   server_alive PID EXE                   0 when process PID runs the program EXE
#   server_run OUT PIDFILE PORT STEPS COMMAND...
#       starts COMMAND in the background (its output appended to OUT, its process id in
#       PIDFILE) and waits STEPS times 50 ms for it to answer on PORT: 0 once it does, 1
#       when it ended first or did not answer in time
#   server_end PID EXE TERM_STEPS [KILL_STEPS]
#       a TERM and up to TERM_STEPS times 50 ms for it to end, then a KILL and up to
#       KILL_STEPS (0) times 50 ms; nothing when PID does not run EXE

loopback_free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

loopback_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

server_alive() { [ -e "/proc/$1" ] && [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$2" ]; }

server_run() {
  local out=$1 pidfile=$2 port=$3 steps=$4 pid
  shift 4
  "$@" >>"$out" 2>&1 </dev/null &
  pid=$!
  echo "$pid" >"$pidfile"
  for _ in $(seq 1 "$steps"); do
    kill -0 "$pid" 2>/dev/null || return 1
    loopback_answers "$port" && return 0
    sleep 0.05
  done
  return 1
}

server_end() {
  local pid=$1 exe=$2
  server_alive "$pid" "$exe" || return 0
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 1 "$3"); do server_alive "$pid" "$exe" || break; sleep 0.05; done
  server_alive "$pid" "$exe" && kill -KILL "$pid" 2>/dev/null
  for _ in $(seq 1 "${4:-0}"); do server_alive "$pid" "$exe" || break; sleep 0.05; done
  return 0
}
