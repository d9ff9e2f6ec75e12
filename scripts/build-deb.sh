#!/usr/bin/env bash
# Builds the Debian package from debian/ with dpkg-buildpackage, in a copy of the source in
# OUT_DIR (the build writes beside the tree it builds), and leaves the package, its .changes and
# .buildinfo in OUT_DIR. Installs what the build needs first. With --source, also makes the source
# package (.dsc and .tar.xz) from the same clean copy.
# Usage: scripts/build-deb.sh [--source] [OUT_DIR], OUT_DIR build-deb by default.
set -euo pipefail
cd "$(dirname "$0")/.."

source_package=false
if [[ ${1:-} == --source ]]; then
  source_package=true
  shift
fi
out=$(realpath -m "${1:-build-deb}")

scripts/install-deps.sh package

version=$(dpkg-parsechangelog -S Version)
work=$out/work
tree=$work/tarnwick-$version
rm -rf "$work"
mkdir -p "$tree"
# What a clean clone holds: the files git knows and new ones it does not ignore; outside git,
# everything but the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
    tar --null --files-from=- -cf - | tar -xf - -C "$tree"
else
  tar --exclude='./build*' --exclude='./obj-*' --exclude=./.git -cf - . | tar -xf - -C "$tree"
fi

if $source_package; then
  (cd "$work" && dpkg-source --build "tarnwick-$version" >/dev/null)
fi
(cd "$tree" && dpkg-buildpackage -us -uc -b -jauto)
find "$out" -maxdepth 1 -name "tarnwick*_$version*" -type f -delete
mv "$work"/tarnwick*_"$version"* "$out"/
rm -rf "$work"
ls "$out"
