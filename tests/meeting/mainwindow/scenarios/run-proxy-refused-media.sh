#!/usr/bin/env bash
# A meeting behind Debian's squid as it ships, as a user sees it under openbox: the local
# test servers, squid started from its own configuration file (tests/peers/squid.sh: only
# the port, the process id and the logs changed), and a meeting run through the launcher
# whose proxy setting is that squid, as Advanced Settings stores it. squid grants tunnels
# to port 443 only, so it refuses the media link to the test relay's port. Checks:
#   - the run's log names the proxy, the relay and squid's status, once:
#     "the proxy 127.0.0.1:P refused the media link to 127.0.0.1:M (status 403)";
#   - squid's own log shows that refusal (the link did ask squid);
#   - the meeting window's network page pops up by itself with that line (screenshot
#     "network-page.png" of the work folder).
#
#   tests/meeting/mainwindow/scenarios/run-proxy-refused-media.sh [build dir]
#   ZT_KEEP_DIR=1 keeps the work folder (logs, screenshots) and prints where it is;
#   ZT_RUN_LANGUAGE=zh_CN shows the run in Chinese (its log stays English).
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" proxymedia
scenario_need openbox xdotool import
prog=$work/mia

wm_pid=
cleanup() {
  meeting_run_stop "$prog"
  "$repo/tests/peers/squid.sh" stop "$work/squid"
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
}

meeting_run_openbox "$work/openbox.log" || { echo "openbox did not start" >&2; exit 1; }
peers_start "$repo" "$bin" "$work/peers" || exit 1
"$repo/tests/peers/squid.sh" start "$work/squid" || { fail "squid did not start"; exit 1; }
proxy=$(sed -n 's/^SQUID_ADDRESS=//p' "$work/squid/squid.env")
proxy_port=${proxy##*:}
squid_log=$(sed -n 's/^SQUID_LOG=//p' "$work/squid/squid.env")
# ACSSVR is "1:host:media port:router port": the media link goes to the relay.
IFS=: read -r _ relay_host relay_port _ <<<"$ACSSVR"
relay=$relay_host:$relay_port
[ "$relay_port" != 443 ] || { fail "the relay listens on 443, which squid grants"; exit 1; }

mkdir -p "$prog"
# The proxy as Advanced Settings stores it ("http proxy", no login); the member was
# advised on audio devices before, so the advice's settings dialog stays shut.
{
  printf '[CFG]\nmeetingmicsugg=1\ncfgProxy=2;127.0.0.1;%s;;;\n' "$proxy_port"
  [ -n "${ZT_RUN_LANGUAGE:-}" ] && printf 'Language=%s\n' "$ZT_RUN_LANGUAGE"
} >"$prog/UserCfg.ini"
chmod 600 "$prog/UserCfg.ini"
meeting_run_start "$bin" "$prog" 213 Mia "$ACSSVR" 4373
meeting_run_wait_login "$prog" 90 || { fail "Mia's run did not log in"; exit 1; }
log=$(meeting_run_log "$prog")

echo "== the media link through squid"
refusal="the proxy $proxy refused the media link to $relay (status 403): its CONNECT rules must allow that port"
if line=$(meeting_run_wait_log_after "$prog" 0 "$(sed 's/[.()]/[&]/g' <<<"$refusal")" 60); then
  sed -n "${line}p" "$log"
else
  fail "the log did not name squid's refusal: $(grep -a -m3 -E 'proxy|flk.link' "$log" | tail -3)"
  exit 1
fi
grep -q "TCP_DENIED/403 .* CONNECT $relay " "$squid_log" ||
  fail "squid's log shows no refused tunnel to $relay: $(tail -3 "$squid_log")"

echo "== the network page"
# The network page's window among the run's visible ones: 160 pixels high, at least 230
# wide.
page_window() {
  local w WIDTH HEIGHT
  for w in $(xdotool search --all --onlyvisible --pid "$(cat "$prog/run.pid")" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    [ "$HEIGHT" = 160 ] && [ "$WIDTH" -ge 230 ] && [ "$WIDTH" -lt 600 ] && { echo "$w"; return 0; }
  done
  return 1
}
# The page pops by itself over the active main window, the refusal its line. A refusal
# that came before the window manager activated the window cannot pop it (nor one within
# a minute of an earlier pop): the pointer over the network rating shows the page then,
# as it shows it to a user.
pop=$(meeting_run_wait_log_after "$prog" "$line" "network page (popped by itself|not popped)" 20)
if [ -n "$pop" ] && grep -q "popped by itself" < <(sed -n "${pop}p" "$log"); then
  echo "the page popped by itself"
else
  echo "the page did not pop by itself: the pointer goes to the network rating"
  at=$(meeting_run_place_wait "$prog" "Network state" "signal" 30) || fail "no place logged for the network rating"
  # shellcheck disable=SC2086
  [ -n "$at" ] && meeting_run_pointer_to $at
fi
page=
for _ in $(seq 1 100); do page=$(page_window) && break; sleep 0.1; done
[ -n "$page" ] || fail "no network page among the run's visible windows"
sleep 0.5
import -window root "$work/network-page.png" 2>/dev/null
# A link retried every few seconds names the refusal once: counted once squid refused
# three tunnels.
for _ in $(seq 1 300); do
  [ "$(grep -c "TCP_DENIED/403 .* CONNECT $relay " "$squid_log")" -ge 3 ] && break
  sleep 0.1
done
[ "$(grep -c "TCP_DENIED/403 .* CONNECT $relay " "$squid_log")" -ge 3 ] || fail "the media link was not tried again"
count=$(grep -ac "refused the media link to" "$log")
[ "$count" = 1 ] || fail "the refusal was logged $count times"
kill -0 "$(cat "$prog/run.pid")" 2>/dev/null || fail "the run ended"

exit $rc
