#!/usr/bin/env bash
# gdi_bench_compare.sh [BUILD_DIR] - times the GDI workloads on qxwin (the gdi_bench benchmark)
# and on Wine (the same workloads cross-built with mingw-w64, run under wine64 with a Wine
# prefix of its own in the build folder), and prints qxwin's time as a ratio to Wine's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
work=$build/gdi-bench
mkdir -p "$work"

x86_64-w64-mingw32-gcc -O2 -I"$here" "$here/gdi_bench_work.c" "$here/gdi_bench_wine.c" \
  -o "$work/gdi_bench_wine.exe" -lgdi32
WINEPREFIX=$work/wineprefix WINEDEBUG=-all /usr/lib/wine/wine64 "$work/gdi_bench_wine.exe" \
  | tr -d '\r' > "$work/wine.txt"
"$build/bench/gdi_bench" --benchmark_format=csv 2>/dev/null > "$work/qxwin.csv"

printf '%-28s %14s %14s %8s\n' workload "qxwin ns" "wine ns" ratio
while read -r name wine_ns; do
  qx_ns=$(awk -F, -v n="\"BM_$name\"" '$1 == n { print $3 }' "$work/qxwin.csv")
  awk -v n="$name" -v q="$qx_ns" -v w="$wine_ns" \
    'BEGIN { printf "%-28s %14.0f %14.0f %8.3f\n", n, q, w, q / w }'
done < "$work/wine.txt"
