#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the logic, the window (headless), the
# built program under Xvfb, the installed tree and the Debian package, and the logic again under
# AddressSanitizer and UBSan; then the logic cross-built for Windows, under Wine, and for arm64
# and armhf Linux, under qemu-user, with the program for arm64. The benchmarks are built so they
# keep compiling, not run.
set -euo pipefail
cd "$(dirname "$0")/.."

linux_start=$SECONDS
scripts/install-deps.sh test

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_BUILD_UI=ON \
  -DTARNWICK_BUILD_BENCHMARKS=ON
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON \
  -DTARNWICK_BUILD_UI=OFF -DTARNWICK_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize -j2
ctest --test-dir build-sanitize --output-on-failure -j2
linux_seconds=$((SECONDS - linux_start))

windows_start=$SECONDS
scripts/test-windows.sh build-windows
windows_seconds=$((SECONDS - windows_start))

arm64_start=$SECONDS
scripts/test-arm.sh arm64
armhf_start=$SECONDS
scripts/test-arm.sh armhf
arm64_seconds=$((armhf_start - arm64_start))
armhf_seconds=$((SECONDS - armhf_start))

echo "Linux: ${linux_seconds} s; Windows under Wine: ${windows_seconds} s; arm64 and armhf under" \
  "qemu-user: ${arm64_seconds} s and ${armhf_seconds} s (builds included)"
