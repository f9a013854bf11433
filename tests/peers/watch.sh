#!/usr/bin/env bash
# watch.sh PID command...: runs the command once process PID is gone (the peers' stop when
# the test that started them ended, even by a crash). It looks every fifth of a second
# without starting a process each time: a `sleep` per turn cost a few per cent of a core,
# taken from the tests and benchmarks beside it. The wait is a read with a time-out on a
# FIFO that nobody writes, falling back to `sleep` where no FIFO can be made.
set -u
pid=$1
shift
fifo=$(mktemp -u "${TMPDIR:-/tmp}/zt-watch-XXXXXX")
# Ended (the peers' stop ends it too) before the FIFO is open and gone, it leaves none.
trap 'rm -f "$fifo"; exit 143' TERM INT HUP
if mkfifo -m 600 "$fifo" 2>/dev/null; then
  exec 3<>"$fifo"
  rm -f "$fifo"
fi
trap - TERM INT HUP
while kill -0 "$pid" 2>/dev/null; do
  read -r -t 0.2 -u 3 _ 2>/dev/null || [ $? -gt 128 ] || sleep 0.2
done
# Not exec: the stop leaves its parent, this watcher, for last.
"$@"
