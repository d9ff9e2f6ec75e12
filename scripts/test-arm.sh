#!/usr/bin/env bash
# Cross-builds the logic and its tests for ARM Linux with Debian's cross compilers and runs them
# under qemu-user; for arm64 also the program itself, against Debian's arm64 Qt, and runs it as
# a scheduled job would. Usage: scripts/test-arm.sh ARCH [BUILD_DIR], ARCH arm64 or armhf,
# BUILD_DIR build-ARCH by default.
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:?arm64 or armhf}
case "$arch" in
  arm64) toolchain=$PWD/cmake/linux-aarch64.cmake ;;
  armhf) toolchain=$PWD/cmake/linux-armhf.cmake ;;
  *)
    echo "unknown architecture: $arch (arm64 or armhf)" >&2
    exit 2
    ;;
esac
build=$(realpath -m "${2:-build-$arch}")
start=$SECONDS

scripts/install-deps.sh arm

# The program needs Qt for the target; Debian's arm64 Qt, unpacked beside the build.
qt=()
if [[ $arch == arm64 ]]; then
  scripts/arm64-qt-tree.sh "$build/qt-arm64"
  qt=(-DTARNWICK_TARGET_PACKAGES="$build/qt-arm64")
fi

# GoogleTest from Debian's sources, built with the same compiler and flags, once per build folder.
gtest=$build/googletest
if [[ ! -f $gtest/install/lib/cmake/GTest/GTestConfig.cmake ]]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
    -DCMAKE_INSTALL_PREFIX="$gtest/install" >/dev/null
  cmake --build "$gtest/build" -j2
  cmake --install "$gtest/build" >/dev/null
fi

# Optimised as the real build is, but without debug information, which would add a quarter to
# the build time here.
cmake -S . -B "$build" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DTARNWICK_BUILD_UI=OFF -DBUILD_TESTING=ON -DTARNWICK_BUILD_BENCHMARKS=OFF \
  -DGTest_DIR="$gtest/install/lib/cmake/GTest" "${qt[@]}"
build_start=$SECONDS
cmake --build "$build" -j2
test_start=$SECONDS
ctest --test-dir "$build" --output-on-failure -j2
test_end=$SECONDS
echo "$arch logic: built in $((test_start - build_start)) s, tested in $((test_end - test_start)) s"

if [[ $arch == arm64 ]]; then
  # The same build folder, so the logic is not built again.
  cmake -S . -B "$build" -DTARNWICK_BUILD_UI=ON -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j2 --target tarnwick
  /usr/bin/python3 tests/e2e/run_unattended_emulated.py "$build/tarnwick" \
    /usr/bin/qemu-aarch64-static -L "$build/qt-arm64"
  echo "$arch program: built and run in $((SECONDS - test_end)) s"
fi
echo "$arch: $((SECONDS - start)) s in all"
