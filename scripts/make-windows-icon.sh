#!/usr/bin/env bash
# Makes src/win32/resources/tarnwick.ico, the Windows icon, from the program's SVG icon at the sizes
# Windows asks for (16, 32 and 48 pixels for lists and title bars, 256 for large views). The
# .ico is kept in the tree, so a build needs neither tool; run this again after changing the SVG.
# Needs: librsvg2-bin (rsvg-convert) and imagemagick (convert).
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 32 48 256; do
  rsvg-convert -w "$size" -h "$size" -o "$work/$size.png" src/qt/tarnwick.svg
done
convert "$work/16.png" "$work/32.png" "$work/48.png" "$work/256.png" src/win32/resources/tarnwick.ico
