#!/usr/bin/env bash
# Builds Clipvane and runs every test. Extra arguments are passed to CMake.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CLIPVANE_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j2
