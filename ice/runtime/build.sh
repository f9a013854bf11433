#!/usr/bin/env bash
# Builds the Ice run-time libraries of ice/runtime into <prefix>/lib: Debian's source
# package of the installed Ice, with every patch of ice/runtime/patches applied.
#   ice/runtime/build.sh <prefix> <source version> [jobs]
# The source is fetched with apt (it needs a deb-src entry; scripts/install-deps.sh adds
# one) into <prefix>.work/ and removed after the build. Sources compile through ccache
# when it is installed. Exits non-zero, leaving <prefix> absent, on any failure.
set -euo pipefail
prefix=$1
version=$2
jobs=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=$prefix.work

rm -rf "$work"
mkdir -p "$work/fetch"
(
  cd "$work/fetch"
  if ! apt-get source --download-only -qq "zeroc-ice=$version" >/dev/null 2>"$work/apt.log"; then
    cat "$work/apt.log" >&2
    echo "ice runtime: cannot fetch the source of zeroc-ice $version: apt needs a deb-src" \
      "entry for it (run scripts/install-deps.sh as root)" >&2
    exit 1
  fi
  dpkg-source --no-check -x ./*.dsc "$work/source" >/dev/null
)
for patch in "$here"/patches/*.patch; do
  patch -d "$work/source" -p1 --forward --quiet <"$patch"
done

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the work folder: a build under another prefix hits the same entries.
  export CCACHE_BASEDIR=$work CCACHE_NOHASHDIR=1
fi
# The system's own compiler and no sanitizer: the preset calling this may be clang with
# AddressSanitizer, which its programs bring themselves.
env -u CXXFLAGS -u LDFLAGS CXX=c++ cmake -S "$here" -B "$work/build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DICE_SOURCE_DIR="$work/source" -DICE_VERSION="${version%%-*}" \
  -DCMAKE_INSTALL_PREFIX="$work/install" "${launcher[@]}" >/dev/null
ninja -C "$work/build" -j"$jobs" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
mv "$work/install" "$prefix"
rm -rf "$work"
