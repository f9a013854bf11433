#!/usr/bin/env bash
# peers.sh start when a port it chose is taken before its server binds it (another test
# starting its own servers at that moment): the router that lost its port ends, and the
# start is tried again on fresh ports and succeeds.
#
#   tests/peers/peers-port-taken.sh [build dir]
# Exit code 0 when the check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../../build/ci}" && pwd) || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/zt-port-taken-XXXXXX")
holder=
cleanup() {
  ZT_PEERS_BIN=$work/bin "$here/peers.sh" stop "$work/peers" >/dev/null 2>&1
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Another process holds a listening port.
mkfifo "$work/held"
python3 -c 'import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(600)' >"$work/held" &
holder=$!
read -r held <"$work/held" || { echo "FAILED: no port held" >&2; exit 1; }

# The build's programs, but the first choice of ports gives the router the held one;
# then the chooser is the real one again.
mkdir "$work/bin"
ln -s "$build/bin"/* "$work/bin/"
rm "$work/bin/zt_peer_locator"
cat >"$work/bin/zt_peer_locator" <<SHIM
#!/usr/bin/env bash
ln -sfn "$build/bin/zt_peer_locator" "\$0"
read -r -a ports < <("$build/bin/zt_peer_locator" "\$@") || exit 1
ports[3]=$held
echo "\${ports[*]}"
SHIM
chmod +x "$work/bin/zt_peer_locator"

ZT_PEERS_BIN=$work/bin "$here/peers.sh" start --no-portal --no-relay "$work/peers" >"$work/start.out" 2>"$work/start.err"
code=$?
cat "$work/start.err" >&2
[ $code = 0 ] || { echo "FAILED: the start failed" >&2; exit 1; }
grep -q 'trying again on fresh ports' "$work/start.err" || { echo "FAILED: the held port was not chosen" >&2; exit 1; }
router_port=$(sed -n 's/^ROUTER_PORT=//p' "$work/peers/peers.env")
[ -n "$router_port" ] && [ "$router_port" != "$held" ] ||
  { echo "FAILED: the router's port is \"$router_port\" (held: $held)" >&2; exit 1; }
echo "the start was tried again: the router listens on $router_port, not on the held $held"
