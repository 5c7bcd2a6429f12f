#!/usr/bin/env bash
# Builds the Debian package of Clipvane with CPack, in build-package/ (CLIPVANE_PACKAGE_DIR
# chooses another folder), and prints the package's path as its last line. The build's own
# output goes to standard error. Extra arguments are passed to CMake.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CLIPVANE_PACKAGE_DIR:-$root/build-package}"

"$root/scripts/install-deps.sh" --package >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DCLIPVANE_TESTS=OFF -DCLIPVANE_BENCH=OFF "$@" >&2
cmake --build "$build" >&2
rm -f "$build"/clipvane_*.deb
(cd "$build" && cpack -G DEB) >&2

debs=("$build"/clipvane_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "package: expected one clipvane_*.deb in $build" >&2
    exit 1
fi
echo "${debs[0]}"
