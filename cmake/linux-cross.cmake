# What the Linux cross-builds share; a per-architecture toolchain file sets TARNWICK_TRIPLET and
# CMAKE_SYSTEM_PROCESSOR, then includes this. Debian's cross compilers build, and qemu-user runs
# what they built, so ctest and gtest_discover_tests run the target's programs here.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${TARNWICK_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TARNWICK_TRIPLET}-g++)

# Libraries, headers and packages come from the target's tree only; programs (the build's own
# tools) from the machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TARNWICK_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L: the target's C library and loader, which qemu-user cannot take from the machine.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/qemu-${TARNWICK_QEMU}-static;-L;/usr/${TARNWICK_TRIPLET}")

# A tree of the target's own Debian packages, unpacked (scripts/test-arm.sh makes one of arm64's
# Qt): its libraries, headers and CMake packages are found there too, and the linker follows the
# libraries' own dependencies there. Qt's build tools (moc, rcc) are the machine's own.
if(TARNWICK_TARGET_PACKAGES)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TARNWICK_TARGET_PACKAGES})
  set(CMAKE_LIBRARY_ARCHITECTURE ${TARNWICK_TRIPLET})
  set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${TARNWICK_TARGET_PACKAGES}/usr/lib/${TARNWICK_TRIPLET}:${TARNWICK_TARGET_PACKAGES}/lib/${TARNWICK_TRIPLET}")
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${TARNWICK_TARGET_PACKAGES})
  set(ENV{PKG_CONFIG_LIBDIR}
    "${TARNWICK_TARGET_PACKAGES}/usr/lib/${TARNWICK_TRIPLET}/pkgconfig:${TARNWICK_TARGET_PACKAGES}/usr/share/pkgconfig")
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARNWICK_TARGET_PACKAGES)
endif()
