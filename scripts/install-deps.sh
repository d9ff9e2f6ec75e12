#!/usr/bin/env bash
# Installs the Debian packages Tarnwick needs that are missing. "run" for building and running
# the program, "test" for that plus the tests and benchmarks.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins
  libqt6svg6          # draws the SVG window icon
  fonts-liberation2   # the nearest match to the classic sans-serif the window was laid out in
  libgtest-dev libbenchmark-dev
)
if [[ "${1:-run}" == test ]]; then
  packages+=(xvfb xauth xdotool python3 python3-xlib imagemagick x11-utils
    fonts-dejavu-core                            # the window test with DejaVu alone
    python3-pyatspi at-spi2-core dbus-daemon)    # the screen-reader walk over AT-SPI
fi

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
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
