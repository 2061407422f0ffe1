#!/usr/bin/env bash
# regenerate.sh [BUILD_DIR] - remakes the committed goldens of the drawing cases:
#   golden/wine/   the graphics cases as Windows draws them: the cases cross-built with
#                  mingw-w64 and run under wine64 (a Wine prefix of its own in the build folder)
#   golden/qxwin/  the text cases as qxwin draws them with the pinned font set (QX_FONTS=unifont)
# BUILD_DIR is a configured and built qxtut build folder (default: build/ of the checkout).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
work=$build/gdi-cases
mkdir -p "$work" "$here/golden/wine" "$here/golden/qxwin"

x86_64-w64-mingw32-gcc -O2 -Wall -I"$here" "$here/gdi_cases.c" "$here/gdi_cases_main.c" \
  -o "$work/gdi_cases.exe" -lgdi32
WINEPREFIX=$work/wineprefix WINEDEBUG=-all /usr/lib/wine/wine64 "$work/gdi_cases.exe" \
  "Z:$work/wine.stream"
rm -f "$here"/golden/wine/*.png
"$build/tests/gdi_golden" "$work/wine.stream" "$here/golden/wine" --graphics

QX_FONTS=unifont "$build/tests/gdi_cases_run" "$work/qxwin.stream"
rm -f "$here"/golden/qxwin/*.png
"$build/tests/gdi_golden" "$work/qxwin.stream" "$here/golden/qxwin" --text
