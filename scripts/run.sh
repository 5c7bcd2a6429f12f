#!/usr/bin/env bash
# Builds Clipvane and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
exec "${CLIPVANE_BUILD_DIR:-$root/build}/app/clipvane"
