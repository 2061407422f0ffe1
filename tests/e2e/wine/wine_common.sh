# wine_common.sh - sourced by the Wine tests: the Big5 code page, the shared prefix, qxwinctl
# with its titles passed as UTF-8 hex, a work folder ($work), and on exit the processes the test
# started ($pids) and the prefix's Wine processes ended.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -x "$wine" ] || { echo "no $wine (wine64; ./qx test installs it)" >&2; exit 1; }
[ -d "$WINEPREFIX" ] || { echo "no Wine prefix $WINEPREFIX (the test wine_prefix makes it)" >&2; exit 1; }
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes the code page from the locale's name, zh_TW giving code page 950, and names files
# in the locale's character set, UTF-8 (the locale comes from beside the prefix when the system
# lacks it). Only Wine's processes get it.
wine_env=(env LC_ALL=zh_TW.UTF-8)
[ -d "$WINEPREFIX.locale" ] && wine_env+=(LOCPATH="$WINEPREFIX.locale")
run_wine() { "${wine_env[@]}" "$wine" "$@"; }
hex() { printf %s "$1" | od -An -tx1 | tr -d ' \n'; }
# ctl [-c CLASS] VERB TITLE ARGS... (the text of "says" and of "text" in plain text too)
ctl() {
    local class=()
    if [ "$1" = -c ]; then
        class=(-c "$(hex "$2")")
        shift 2
    fi
    local verb=$1 title=$2
    shift 2
    [ "$verb" = says ] && set -- "$(hex "$1")" "${@:2}"
    [ "$verb" = text ] && set -- "$1" "$(hex "$2")"
    run_wine "$qxwinctl" "${class[@]}" "$verb" "$(hex "$title")" "$@"
}

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "$(basename "$0" .sh): $*" >&2
    exit 1
}
