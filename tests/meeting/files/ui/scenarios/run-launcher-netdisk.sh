#!/usr/bin/env bash
# The net-disk page as users meet it: starts the local test servers and the meeting runs
# "Ann" and "Bob" through the launcher, each on an X display of its own. xdotool drives
# both runs where their logs place the controls:
#   - Ann opens the net-disk tab, puts a file on the clipboard as "text/uri-list" and
#     pastes it with Ctrl+V: the upload completes;
#   - Bob's hidden page counts it on its badge (1); his page lists it under Ann's name;
#     "Download" and the save dialog's proposal fetch it ("Download completed", the same
#     bytes); "Open the folder" hands the download's folder to the desktop's opener;
#   - Ann deletes the file (and agrees in the box): Bob's row goes.
# Screenshots of both runs at each stage stay in the work folder (ZT_KEEP_DIR=1).
#
#   tests/meeting/files/ui/scenarios/run-launcher-netdisk.sh [build dir]
# Exit code 0 when every check passed.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../../../../.." && pwd)
. "$repo/tests/peers/meeting-run.sh"
scenario_begin "$repo" "${1:-}" netdisk
mkdir -p "$work/share" "$work/opener"
meet=4863
scenario_need xdotool import xclip

# The shared file: bytes that no compression shrinks, across several transfer blocks.
file=$work/share/report.bin
head -c 300000 /dev/urandom >"$file"
# Bob's desktop opener only notes what it was asked to open.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened.txt"\n' "$work/opener" >"$work/opener/xdg-open"
chmod +x "$work/opener/xdg-open"

scenario_displays 1600x900 ann bob
scenario_peers "$here/launched-server.scenario"
env_bob=("PATH=$work/opener:$PATH")
scenario_runs ann:101 bob:102
ann_log=$(meeting_run_log "$work/ann")
bob_log=$(meeting_run_log "$work/bob")

# The place name of a server row's link: "<kind> <owner's terminal id>/<file name>".
row_link() { # run kind
  local name _
  for _ in $(seq 1 300); do
    name=$(grep -aoE "Net disk: \"$2 -?[0-9]+/report\.bin\"" "$(meeting_run_log "$1")" 2>/dev/null | tail -n 1 |
      sed -E 's/^Net disk: "(.*)"$/\1/')
    [ -n "$name" ] && { echo "$name"; return 0; }
    sleep 0.1
  done
  return 1
}
ann() { DISPLAY=$display_ann "$@"; }
bob() { DISPLAY=$display_bob "$@"; }
# Takes the default button of the window that the rest of the words wait for (its id), with
# screenshots called SHOT while it is open.
press_return_in() { # shot command...
  local w
  w=$("${@:2}") || return 1
  xdotool windowactivate --sync "$w" >/dev/null 2>&1
  scenario_shots "$1"
  xdotool key Return
}

# Ann opens the net-disk page: it asks for the list and the free space.
ann meeting_run_click_place_until "$work/ann" "Title bar" BTN_FILESHARE 'net-disk list shows' ||
  fail "Ann's net-disk tab did not open its page"
scenario_logged "$ann_log" 'net-disk free space [1-9]' 30 || fail "Ann's page got no free space"

# The file goes on Ann's clipboard as a file list; Ctrl+V on the page pastes it. A key
# that came before the page had the focus is pressed again.
printf 'file://%s\r\n' "$file" | ann xclip -selection clipboard -t text/uri-list -i
ann meeting_run_click_place_until "$work/ann" "Net disk" localArea 'net-disk paste of 1 files' \
  answer xdotool key ctrl+v ||
  fail "Ctrl+V on Ann's page pasted nothing"
scenario_logged "$ann_log" 'net-disk upload: .*report\.bin' 10 || fail "the paste started no upload"
scenario_logged "$ann_log" 'net-disk transfer completed: .*report\.bin' 120 || fail "Ann's upload did not complete"
scenario_shots uploaded

# Bob's page is hidden: its badge counts the new file.
scenario_logged "$bob_log" 'net-disk unread count 1' 60 || fail "Bob's badge did not count the upload"
scenario_shots badge

bob meeting_run_click_place_until "$work/bob" "Title bar" BTN_FILESHARE 'net-disk row report\.bin of "Ann"' ||
  fail "Bob's page did not list Ann's file under her name"
scenario_logged "$bob_log" 'net-disk unread count 0' 10 || fail "showing Bob's page did not clear the badge"
scenario_shots listed

# "Download", then the save dialog's proposal (Return).
link=$(row_link "$work/bob" download) || fail "Bob's row has no \"Download\" link"
bob meeting_run_click_place_until "$work/bob" "Net disk" "$link" 'net-disk download: .*report\.bin' \
  answer press_return_in save-dialog meeting_run_wait_window "$work/bob" '^Save to:' 5 ||
  fail "Bob's download did not start from the save dialog"
scenario_logged "$bob_log" 'net-disk transfer completed: .*report\.bin' 120 || fail "Bob's download did not complete"
target=$(grep -a 'net-disk download: ' "$bob_log" | tail -n 1 | sed -E 's/.*report\.bin, //')
if [ -f "$target" ]; then
  cmp -s "$file" "$target" || fail "Bob's copy differs from Ann's file"
else
  fail "Bob's download is not at \"$target\""
fi
scenario_shots downloaded

# "Open the folder" hands the download's folder to the opener; a click that came before
# the link was ready is repeated.
for _ in 1 2 3 4 5 6; do
  p=$(meeting_run_place_wait "$work/bob" "Net disk" "openDir report.bin" 30) || break
  read -r cx cy <<<"$p"
  bob meeting_run_click "$cx" "$cy"
  for _ in $(seq 1 50); do [ -s "$work/opener/opened.txt" ] && break 2; sleep 0.1; done
done
if [ -s "$work/opener/opened.txt" ]; then
  grep -qxF "$(dirname "$target")" "$work/opener/opened.txt" ||
    fail "the opener got $(cat "$work/opener/opened.txt"), not the download's folder"
else
  fail "\"Open the folder\" opened nothing"
fi

# Ann deletes her file and agrees in the box (its default button, Yes).
link=$(row_link "$work/ann" delete) || fail "Ann's row has no \"Delete\" link"
ann meeting_run_click_place_until "$work/ann" "Net disk" "$link" 'net-disk file deleted: .*report\.bin' \
  answer press_return_in delete-box meeting_run_box "$work/ann" 5 ||
  fail "Ann could not delete her file"
scenario_logged "$bob_log" 'net-disk row removed after a deletion notice: 0 files' 60 || fail "Bob's row did not go"
scenario_shots deleted

[ $rc = 0 ] && echo "net-disk checks passed"
exit $rc
