#!/bin/bash
# wine_prefix.sh PREFIX - a fresh Wine prefix for one test run: the Wine tests share it, since
# making one costs seconds. Beside it, PREFIX.locale holds the C library's zh_TW.UTF-8 locale
# when the system lacks it: Wine takes code page 950 from the locale's name alone, but names its
# files in the locale's character set, so without the locale Chinese file names cannot be made.
# Without wine64 it fails, saying so.
set -euo pipefail
prefix=$1
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "wine_prefix: no $wine (wine64; ./qx test installs it)" >&2; exit 1; }
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$prefix" ] && { /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$prefix"; }
mkdir -p "$(dirname "$prefix")"
if ! locale -a 2>/dev/null | grep -qix 'zh_TW.utf-\?8'; then
    command -v localedef >/dev/null || { echo "wine_prefix: no localedef (package locales)" >&2; exit 1; }
    rm -rf "$prefix.locale"
    mkdir -p "$prefix.locale"
    localedef -i zh_TW -f UTF-8 "$prefix.locale/zh_TW.UTF-8"
fi
"$wine" wineboot -i || { echo "wine_prefix: wineboot -i ended with status $?" >&2; exit 1; }
# Dialogs name the face "System": Wine would stand a taller face in for it, and lay the dialogs
# out on other base units than the 8 x 16 of the system font; Unifont has its cells.
"$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v System /d Unifont /f >/dev/null ||
    { echo "wine_prefix: the font replacement could not be set (status $?)" >&2; exit 1; }
# The classic colours the package was drawn against, which qxwin's system colours are.
while read -r name rgb; do
    "$wine" reg add 'HKCU\Control Panel\Colors' /v "$name" /d "$rgb" /f >/dev/null ||
        { echo "wine_prefix: the colour $name could not be set (status $?)" >&2; exit 1; }
done <<'COLOURS'
ButtonFace 192 192 192
ButtonShadow 128 128 128
ButtonHilight 255 255 255
ButtonLight 223 223 223
ButtonDkShadow 0 0 0
ButtonText 0 0 0
Window 255 255 255
WindowText 0 0 0
WindowFrame 0 0 0
Hilight 0 0 128
HilightText 255 255 255
GrayText 128 128 128
Menu 192 192 192
MenuText 0 0 0
Scrollbar 192 192 192
COLOURS
/usr/lib/wine/wineserver -w || { echo "wine_prefix: wineserver -w ended with status $?" >&2; exit 1; }
echo "wine_prefix: made $prefix"
