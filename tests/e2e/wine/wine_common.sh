# wine_common.sh - sourced by the Wine tests: the Big5 code page, the shared prefix, and qxwinctl
# with its titles passed as UTF-8 hex.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -x "$wine" ] || { echo "no $wine, skipped"; exit 77; }
[ -d "$WINEPREFIX" ] || { echo "no Wine prefix $WINEPREFIX (the test wine_prefix makes it)" >&2; exit 1; }
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes the code page from the locale's name, zh_TW giving code page 950, whether or not
# the C library has that locale (only Wine's processes get it).
run_wine() { env LC_ALL=zh_TW.UTF-8 "$wine" "$@"; }
hex() { printf %s "$1" | od -An -tx1 | tr -d ' \n'; }
# ctl [-c CLASS] VERB TITLE ARGS...
ctl() {
    local class=()
    if [ "$1" = -c ]; then
        class=(-c "$(hex "$2")")
        shift 2
    fi
    local verb=$1 title=$2
    shift 2
    run_wine "$qxwinctl" "${class[@]}" "$verb" "$(hex "$title")" "$@"
}
