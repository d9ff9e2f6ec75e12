#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the logic, the window (headless), the
# built program under Xvfb, the installed tree and the Debian package, and the logic again under
# AddressSanitizer and UBSan. The benchmarks are built so they keep compiling, not run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_BUILD_UI=ON \
  -DTARNWICK_BUILD_BENCHMARKS=ON
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON \
  -DTARNWICK_BUILD_UI=OFF -DTARNWICK_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize -j2
ctest --test-dir build-sanitize --output-on-failure -j2
