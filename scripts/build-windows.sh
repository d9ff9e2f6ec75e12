#!/usr/bin/env bash
# Cross-builds Tarnwick for 64-bit Windows with MinGW-w64 and readies Wine to run what it built:
# the program, BUILD_DIR/tarnwick.exe, the zip to hand to Windows users,
# BUILD_DIR/tarnwick-<version>-win64.zip, the tests and the helper program they start. Installs
# what is missing. Usage: scripts/build-windows.sh [BUILD_DIR], BUILD_DIR build-windows by default.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath -m "${1:-build-windows}")
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake

scripts/install-deps.sh windows

# GoogleTest from Debian's sources, built with the same compiler, once per build folder.
gtest=$build/googletest
if [[ ! -f $gtest/install/lib/cmake/GTest/GTestConfig.cmake ]]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
    -DCMAKE_INSTALL_PREFIX="$gtest/install" >/dev/null
  cmake --build "$gtest/build" -j2
  cmake --install "$gtest/build" >/dev/null
fi

cmake -S . -B "$build" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARNWICK_BUILD_UI=OFF -DTARNWICK_BUILD_BENCHMARKS=OFF \
  -DGTest_DIR="$gtest/install/lib/cmake/GTest"
cmake --build "$build" -j2
cpack --config "$build/CPackConfig.cmake" -B "$build" >/dev/null

# Wine's own prefix for this build, made and booted now rather than by the first test.
cmake/wine-run.sh "$build/wine"
