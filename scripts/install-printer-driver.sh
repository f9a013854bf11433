#!/usr/bin/env bash
# The virtual printer's root step: copies the backend, its text filter and the PPD that the build left in
# <build>/bin/ZTPrint/<arch>/ into the system's driver folder /usr/lib/zentor/ZTPrint/<arch>/,
# owned by root and writable by no one else. "Spoolhand -setup" installs the printer only
# from there (a per-user program folder is the user's, so root never runs a backend from it).
#
#   scripts/install-printer-driver.sh [build dir]      (default build/ci; run as root)
#   ZT_PRINTER_DRIVER_DIR=/other/folder ...            another driver folder (tests)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$repo/build/ci}
target_root=${ZT_PRINTER_DRIVER_DIR:-/usr/lib/zentor}

if [ "$(id -u)" -ne 0 ]; then
  echo "install-printer-driver: run as root" >&2
  exit 1
fi
case "$(uname -m)" in
  x86_64 | amd64) arch=x64 ;;
  i386 | i486 | i586 | i686) arch=x86 ;;
  *) echo "install-printer-driver: no driver for $(uname -m)" >&2; exit 1 ;;
esac
source=$build/bin/ZTPrint/$arch
for file in ztprinter ztprinter-text ZTPrinter.ppd; do
  [ -f "$source/$file" ] || { echo "install-printer-driver: $source/$file missing (build first)" >&2; exit 1; }
done

install -d -o root -g root -m 0755 "$target_root" "$target_root/ZTPrint" "$target_root/ZTPrint/$arch"
install -o root -g root -m 0755 "$source/ztprinter" "$target_root/ZTPrint/$arch/ztprinter"
install -o root -g root -m 0755 "$source/ztprinter-text" "$target_root/ZTPrint/$arch/ztprinter-text"
install -o root -g root -m 0644 "$source/ZTPrinter.ppd" "$target_root/ZTPrint/$arch/ZTPrinter.ppd"
echo "install-printer-driver: driver in $target_root/ZTPrint/$arch"
