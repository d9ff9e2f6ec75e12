#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and runs their tests under Wine.
# Usage: scripts/test-windows.sh [BUILD_DIR], BUILD_DIR build-windows by default.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath -m "${1:-build-windows}")
scripts/build-windows.sh "$build"

export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# One Wine server for the whole run: a test then starts in a fraction of a second, not in three.
wineserver -p 2>/dev/null || true  # one may be running already: it is kept
trap 'wineserver -k 2>/dev/null || true' EXIT
# The server's first program starts Wine's background services, which would keep that program's
# output open, and ctest waiting on it, for about a minute: let a throwaway program start them.
wine wineboot >/dev/null 2>&1 || true
ctest --test-dir "$build" --output-on-failure -j2
