#!/usr/bin/env bash
# Installs the Debian 12 packages Clipvane needs to build, test and run.
# Usage: scripts/install-deps.sh [--fuzz] [--bench] [--package]   (--screenshots is accepted; its packages are always installed)
set -euo pipefail

# The real-X tests (and the screenshots) need an X server with a window manager and a
# compositing manager, X input and inspection tools, ImageMagick and python3; the XWayland
# test a Wayland compositor (weston, headless) with XWayland.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libtag1-dev
  libgtest-dev libbenchmark-dev libxcb1-dev libxcb-xfixes0-dev
  libmpg123-dev
  libebur128-dev # only the engine tests' reference for the loudness; the programs do not link it
  fonts-wine fonts-dejavu-core
  xvfb openbox xcompmgr x11-utils xdotool imagemagick python3
  weston xwayland
)
for arg in "$@"; do
  case "$arg" in
    --screenshots) ;; # part of the default set now
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --bench) packages+=(mp3splt mpg123) ;; # the benchmarks compare with them when present
    --package) packages+=(dpkg-dev file desktop-file-utils appstream man-db lintian) ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Clipvane needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
