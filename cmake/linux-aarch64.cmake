# Cross-builds for 64-bit ARM Linux (arm64) with Debian's g++-aarch64-linux-gnu; the tests run
# under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TARNWICK_TRIPLET aarch64-linux-gnu)
set(TARNWICK_QEMU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
