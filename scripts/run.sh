#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tarnwick from the build folder (its settings file
# is then build/velmo.ini).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_BUILD_UI=ON
cmake --build build -j2 --target tarnwick
exec build/tarnwick
