#!/usr/bin/env bash
# Unpacks Debian's arm64 Qt 6 (qt6-base-dev and all it depends on) into TREE, for cross-building
# the program for arm64 and running it under qemu-user. Usage: scripts/arm64-qt-tree.sh TREE
#
# Installed as multiarch packages (qt6-base-dev:arm64) they would have to match the machine's own
# packages version for version: apt would upgrade about 80 of them (libc6, systemd, mesa, ...)
# on the way. Unpacked into a tree of their own, with apt's state kept beside it, nothing of the
# machine's packages changes.
set -euo pipefail

tree=$(realpath -m "${1:?TREE}")
[[ -f $tree/.complete ]] && exit 0

state=$tree.apt
mkdir -p "$state/lists/partial" "$state/archives/partial"
: >"$state/status"  # nothing installed: apt fetches the whole closure
apt=(apt-get -qq -o Dir::State::Lists="$state/lists" -o Dir::State::status="$state/status"
  -o Dir::Cache="$state" -o Dir::Cache::archives="$state/archives"
  -o APT::Architecture=arm64 -o APT::Architectures::=arm64 -o Debug::NoLocking=1)
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
"${sudo[@]}" "${apt[@]}" update
"${sudo[@]}" "${apt[@]}" install -y --download-only --no-install-recommends qt6-base-dev libxcb1-dev

# What neither linking the program nor running it without a display needs: GL drivers and their
# compiler, interpreters, and Qt's own arm64 build tools (the machine's run instead); qmake6
# stays for the compiler settings (mkspecs) that Qt's CMake files name.
skip='^(libllvm[0-9]+|libz3-[0-9]+|libgl1-mesa-dri|perl|perl-base|perl-modules-.*|libperl.*'
skip+='|python3.*|libpython3.*|qt6-base-dev-tools|qmake6-bin|dpkg|tar)$'
rm -rf "$tree"
mkdir -p "$tree"
for deb in "$state"/archives/*.deb; do
  name=$(basename "$deb")
  [[ ${name%%_*} =~ $skip ]] && continue
  dpkg-deb -x "$deb" "$tree"
done
rm -rf "$state"
touch "$tree/.complete"
