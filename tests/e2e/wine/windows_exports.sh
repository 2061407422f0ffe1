#!/bin/bash
# windows_exports.sh OBJDUMP QXSHARE.DLL QXSHARE.H - the DLL of the Windows build exports exactly
# the functions its header declares, by their plain names, and not its entry point.
set -euo pipefail
objdump=$1 dll=$2 header=$3
exported=$("$objdump" -p "$dll" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] \(.*\)$/\1/p' | sort)
declared=$(grep -o 'QXSHARE_API [^(]*WINAPI [A-Za-z0-9]*' "$header" | awk '{ print $NF }' | sort)
[ "$(wc -l <<< "$exported")" = 31 ] || { echo "QXSHARE.DLL exports $(wc -l <<< "$exported") names"; exit 1; }
if ! diff <(echo "$declared") <(echo "$exported"); then
    echo "QXSHARE.DLL's exports (>) are not the header's declarations (<)"
    exit 1
fi
echo "windows_exports: the 31 exports of qxshare.h"
