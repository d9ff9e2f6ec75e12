#!/usr/bin/env bash
# Installs the Debian packages Tarnwick needs that are missing. "run" for building and running
# the program (scripts/run.sh builds the tests too), "test" for that plus what the tests and
# benchmarks use, "windows" for the Windows build and for running its tests under Wine.
set -euo pipefail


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
