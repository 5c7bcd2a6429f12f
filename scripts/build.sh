#!/usr/bin/env bash
# Configures and builds Clipvane into build/ (or $CLIPVANE_BUILD_DIR).
# Extra arguments are passed to CMake, e.g. -DCLIPVANE_WERROR=ON.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CLIPVANE_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CLIPVANE_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build"
