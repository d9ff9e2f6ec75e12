# Cross-builds for 32-bit ARM Linux (armhf) with Debian's g++-arm-linux-gnueabihf; the tests run
# under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TARNWICK_TRIPLET arm-linux-gnueabihf)
set(TARNWICK_QEMU arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
# Files past 2 GiB and dates past 2038, for all it builds: GoogleTest too, whose file checks
# would otherwise fail on them as the program's did.
set(CMAKE_C_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
