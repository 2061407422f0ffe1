#!/bin/bash
# wine_prefix.sh PREFIX - a fresh Wine prefix for one test run: the Wine tests share it, since
# making one costs seconds. Exit status 77 (skipped) without wine64.
set -euo pipefail
prefix=$1
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "wine_prefix: no $wine, skipped"; exit 77; }
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$prefix" ] && { /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$prefix"; }
mkdir -p "$(dirname "$prefix")"
"$wine" wineboot -i
/usr/lib/wine/wineserver -w
echo "wine_prefix: made $prefix"
