#!/usr/bin/env bash
# Installs the Debian packages Tarnwick needs that are missing. "run" for building and running
# the program (scripts/run.sh builds the tests too), "test" for that plus what the tests and
# benchmarks use, "package" for building the Debian package from debian/ (scripts/build-deb.sh),
# "windows" for the Windows build and for running its tests under Wine, "arm" for the ARM Linux
# builds and for running their tests under qemu-user.
set -euo pipefail

case "${1:-run}" in
  windows)
    packages=(
      cmake ninja-build
      g++-mingw-w64-x86-64-posix  # MinGW-w64 with POSIX threads, for std::thread and std::mutex
      wine wine64                 # runs the Windows tests here
      fonts-wine                  # Wine's own faces (MS Sans Serif, Tahoma) for the window
      googletest                  # GoogleTest's sources, built with the Windows compiler
      # The window under Wine in a real X server, clicked and closed as a person would.
      xvfb xdotool python3 python3-xlib imagemagick x11-utils
    )
    ;;
  package)
    # dpkg-buildpackage, debhelper and the Build-Depends of debian/control.
    packages=(build-essential dpkg-dev debhelper cmake ninja-build pkg-config qt6-base-dev
      libxcb1-dev)
    ;;
  arm)
    packages=(
      cmake ninja-build
      g++-aarch64-linux-gnu g++-arm-linux-gnueabihf  # arm64 and armhf
      qemu-user-static  # runs their tests here
      googletest        # GoogleTest's sources, built with each cross compiler
      qt6-base-dev pkg-config  # the machine's Qt tools (moc, rcc), for the arm64 program
      # The logic tests' file systems, as for the machine's own build, and the arm64 program's
      # scheduled run.
      fusefat dosfstools exfat-fuse exfatprogs bindfs e2fsprogs python3
    )
    ;;
  *)
    packages=(
      cmake ninja-build g++ pkg-config
      qt6-base-dev qt6-qpa-plugins
      libxcb1-dev         # asks whether the X server answers before Qt starts
      libqt6svg6          # draws the SVG window icon
      fonts-liberation2   # the nearest match to the classic sans-serif the window was laid out in
      qt6-wayland         # runs the window natively in a Wayland session
      libgtest-dev
    )
    if [[ "${1:-run}" == test ]]; then
      packages+=(libbenchmark-dev xvfb xauth xdotool python3 python3-xlib imagemagick x11-utils
        fonts-dejavu-core                            # the window test with DejaVu alone
        python3-pyatspi at-spi2-core dbus-daemon)    # the screen-reader walk over AT-SPI
      # The packaging test: validators for the desktop entry and the metainfo, the manual page
      # renderer and checker, the Debian package's build (dpkg-buildpackage, debhelper) and
      # lintian to check it, readelf for the program's library search path; systemd-analyze
      # checks the README's timer units.
      packages+=(desktop-file-utils appstream man-db groff-base mandoc build-essential dpkg-dev
        debhelper lintian binutils systemd)
      # Runs without a window: the notification of a failed run, against a stand-in service on a
      # private session bus.
      packages+=(python3-dbus python3-gi)
      # The file systems backups go to, for the copy's tests as root: FAT32 and exFAT through
      # FUSE (the kernel here may have no driver for them), a bindfs view of another folder.
      packages+=(fusefat dosfstools exfat-fuse exfatprogs bindfs e2fsprogs)
      # A network share: sshfs from an sshd the tests start on 127.0.0.1 with keys of their own.
      packages+=(openssh-server sshfs)
    fi
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive

# openssh-server is here for the tests' own sshd only: the system's must neither start on install
# nor at boot. Debian's unit and init script do not run it while /etc/ssh/sshd_not_to_be_run
# exists (remove it to use the machine's sshd); and for the install itself, a policy-rc.d that
# refuses every service start, where the machine has none of its own.
if [[ " ${missing[*]} " == *" openssh-server "* ]]; then
  "${sudo[@]}" mkdir -p /etc/ssh
  "${sudo[@]}" touch /etc/ssh/sshd_not_to_be_run
  if [[ ! -e /usr/sbin/policy-rc.d ]]; then
    printf '#!/bin/sh\n# scripts/install-deps.sh: no service starts while it installs.\nexit 101\n' |
      "${sudo[@]}" tee /usr/sbin/policy-rc.d >/dev/null
    "${sudo[@]}" chmod 755 /usr/sbin/policy-rc.d
    trap '"${sudo[@]}" rm -f /usr/sbin/policy-rc.d' EXIT
  fi
fi

"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
