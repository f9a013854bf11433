#!/usr/bin/env bash
# Installs every Debian package that building and testing need. Idempotent; run as root.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # the formatter the format check runs (version 14, as .clang-format expects)
  clang-format
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  # Qt's own texts in Chinese (file dialogs, standard buttons), shipped as Res/qt_zh_CN.qm
  qt6-translations-l10n
  libgl-dev
  # tests (python3 runs the portal stub); matplotlib draws the benchmark history
  # (scripts/bench-history.py plot)
  python3 python3-matplotlib
  libgtest-dev libgmock-dev
  # compression, HTTP
  zlib1g-dev libcurl4-openssl-dev ca-certificates liblzma-dev xz-utils
  # Ice 3.7 and the test servers (IceGrid with icegridadmin); the test file servers sign logins and check MD5s with
  # OpenSSL and render PDF pages with pdftoppm
  libzeroc-ice-dev zeroc-ice-compilers zeroc-glacier2 zeroc-icegrid zeroc-ice-utils libssl-dev poppler-utils
  # the Ice run time the programs load is built from Debian's source of the installed Ice
  # (ice/runtime): dpkg-source unpacks it, libIce compresses with bzip2
  dpkg-dev libbz2-dev
  # asio for the media-transport servant
  libboost-dev libboost-system-dev
  # audio devices; the voice engine's codec and signal processing; sox for sound checks
  libpulse-dev pulseaudio pulseaudio-utils
  libopus-dev libwebrtc-audio-processing-dev sox
  # microphone boost through the card's mixer controls
  libasound2-dev
  # X11 for widget and capture tests; imagemagick's import takes the demo's screenshot
  xvfb xauth libx11-dev imagemagick openbox
  # launched-run tests click the windows through XTest, paint the root window (xsetroot),
  # list and read the windows (xwininfo, xprop); a login test fetches with curl
  xdotool x11-xserver-utils x11-utils curl
  # the launched net-disk run puts a file list on the clipboard
  xclip
  # document conversion: PDF pages, metafile pages through SVG, the text route's font;
  # qpdf makes encrypted PDFs for the tests, clang builds the fuzz preset
  libpoppler-cpp-dev libemf2svg-dev libwmf-dev qt6-svg-dev fonts-dejavu-core qpdf clang
  # the "ztmt:" link registration (xdg-mime, update-desktop-database, desktop-file-validate)
  xdg-utils desktop-file-utils
  # the progress window's Chinese texts
  fonts-wqy-microhei
  # the proxies users run in front of the portal and the update servers: the launched runs
  # start Debian's tinyproxy on a loopback port of their own (the program alone, not the
  # system service); the proxy tests start tinyproxy and squid from copies of the
  # packages' own configuration files (/etc/tinyproxy, /etc/squid)
  tinyproxy-bin tinyproxy squid
  # virtual printer: the print service (tests run a private cupsd), its client tools,
  # libcups, and poppler and libpng for the backend's pages
  cups cups-daemon cups-client libcups2-dev libpoppler-cpp-dev libpng-dev
  # Office documents: a headless office suite the conversion library drives through its
  # object model (the SDK generates the headers at build time), fonts for Latin and CJK
  # text, and pdftoppm for the benchmark's baseline
  libreoffice-core-nogui libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui
  libreoffice-dev fonts-dejavu fonts-noto-cjk poppler-utils
  # the document benchmark drives its baseline, a running soffice listener, from Python
  python3-uno
  # video codec library and camera engine: FFmpeg (x264 through libavcodec, the denoise
  # filter graph and the synthetic camera's testsrc2 source), libyuv; x264 for the benchmark
  libavcodec-dev libavfilter-dev libavutil-dev libswscale-dev libx264-dev libyuv-dev x264
  # camera arrival and removal: the udev monitor of the video module
  libudev-dev
  # screen codec and capture: libjpeg-turbo, zlib; X11 grabs through XShm, XRandR monitors,
  # the XFixes cursor; XTest, XDamage and Composite for the capture tests' X server
  libjpeg62-turbo-dev zlib1g-dev libxext-dev libxss-dev libxfixes-dev libxrandr-dev libxdamage-dev libxcomposite-dev
  libxtst-dev
  # local meeting recording: the MP4 muxer and native AAC with its sample conversion
  libavformat-dev libswresample-dev ffmpeg
  # the sharer's desktop background: GSettings through GIO; the tests set it on private
  # back ends: the GNOME, MATE and Cinnamon schemas, xfconf on a session bus of their own
  libglib2.0-dev gsettings-desktop-schemas mate-desktop-common cinnamon-desktop-data xfconf dbus
  # xfconf-query needs its library, which the xfconf package only recommends
  libxfconf-0-3
)

# The Ice run time's build fetches Debian's source package of Ice (apt-get source): apt
# needs a deb-src entry for the suite the binary packages come from.
src_list=/etc/apt/sources.list.d/zentor-deb-src.sources
need_update=0
if ! grep -q '^Package: zeroc-ice$' < <(apt-cache showsrc zeroc-ice 2>/dev/null); then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: apt has no source entry for zeroc-ice; run as root" >&2
    exit 1
  fi
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  uris=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
  cat >"$src_list" <<EOS
Types: deb-src
URIs: ${uris:-http://deb.debian.org/debian}
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOS
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! grep -q 'install ok installed' < <(dpkg-query -W -f='${Status}' "$p" 2>/dev/null); then
    missing+=("$p")
  fi
done

if [ "$need_update" = 1 ]; then
  apt-get update -qq
  grep -q '^Package: zeroc-ice$' < <(apt-cache showsrc zeroc-ice 2>/dev/null) ||
    { echo "install-deps: apt still finds no source of zeroc-ice ($src_list)" >&2; exit 1; }
  echo "install-deps: added the source entry $src_list"
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages (${missing[*]}); run as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: installed ${#missing[@]} packages"
