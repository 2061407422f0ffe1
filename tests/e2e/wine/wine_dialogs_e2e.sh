#!/bin/bash
# wine_dialogs_e2e.sh WINDOWS_PACKAGE NATIVE_PACKAGE QXWINCTL QXDRIVE SCENE_COMPARE OUT
# Run under an X server of 800 x 600 (xvfb-run), with WINEPREFIX set to the shared prefix.
#
# The programs' dialogs as the Windows build shows them under Wine with the Big5 code page and
# as the native build shows them headless (twice, the second time with QX_TEXT=hidden), compared
# outside their text by scene_compare: the drill's settings dialog and setup's settings dialog
# (at least 97.5 % of the pixels outside text the same: the group box's frame, the radio
# buttons and the scroll bar's arrows are drawn a little differently). The open dialog that
# 題庫 opens and the message box that asks before setup ends are taken on both hosts too, but
# qxwin lays them out its own way (other sizes than Wine's), so they are kept for a look, not
# compared. The settings dialog's client area must sit where Wine puts it from the drill's, and
# setup's where Wine puts it on the screen: the template places the client area, the frame
# around it. The figures and the pictures go to OUT.
set -euo pipefail
windows=$1 native=$2 qxwinctl=$3 qxdrive=$4 scene_compare=$5 out=$6
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_common.sh"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
mkdir -p "$out"
readonly SETTINGS=練習設定 OPEN=請選擇出題資料來源 SETUP=穹鍵輸入法教學軟體安裝程式 DRILL='快 手 訓 練'
readonly BROWSE=1002 CANCEL=2 YES=6

# ---- under Wine
cp -r "$windows/." "$work/wine/"
(cd "$work/wine" && exec "${wine_env[@]}" "$wine" drill.exe) &
pids+=($!)
ctl -c '#32770' wait "$SETTINGS" shown 60 || fail "Wine: no settings dialog"
ctl -c '#32770' shot "$SETTINGS" "$work/wine_settings.bmp" || fail "Wine: no picture of the settings"
# place_of: "X Y" of the client area's origin from qxwinctl's place line (Windows line ends).
place_of() { tr -d '\r' | awk '$1 == "frame" { print $7, $8 }'; }
read -r drill_x drill_y < <(ctl place "$DRILL" | place_of)
read -r settings_x settings_y < <(ctl -c '#32770' place "$SETTINGS" | place_of)
[ -n "${settings_y:-}" ] && [ -n "${drill_y:-}" ] || fail "Wine: no place of the settings dialog"
wine_settings_at="$((settings_x - drill_x)),$((settings_y - drill_y))"
ctl -c '#32770' command "$SETTINGS" $BROWSE
ctl -c '#32770' wait "$OPEN" shown 20 || fail "Wine: 題庫 opened no file dialog"
ctl -c '#32770' shot "$OPEN" "$work/wine_open.bmp" || fail "Wine: no picture of the open dialog"
ctl -c '#32770' key "$OPEN" 0x1B
ctl -c '#32770' wait "$OPEN" gone 10 || fail "Wine: Esc did not close the open dialog"
ctl -c '#32770' key "$SETTINGS" 0x1B
ctl -c '#32770' wait "$SETTINGS" gone 10 || fail "Wine: Esc did not close the settings"

(cd "$work/wine" && exec "${wine_env[@]}" "$wine" setup.exe) &
pids+=($!)
ctl -c '#32770' wait "$SETUP" shown 60 || fail "Wine: no setup dialog"
ctl -c '#32770' shot "$SETUP" "$work/wine_setup.bmp" || fail "Wine: no picture of setup's dialog"
read -r setup_x setup_y < <(ctl -c '#32770' place "$SETUP" | place_of)
[ -n "${setup_y:-}" ] || fail "Wine: no place of setup's dialog"
wine_setup_at="$setup_x,$setup_y"
ctl -c '#32770' command "$SETUP" $CANCEL
ctl -c '#32770' says "$SETUP" 確定要結束安裝嗎？ 20 || fail "Wine: no question before setup ends"
ctl -c '#32770' shot "$SETUP" "$work/wine_question.bmp" || fail "Wine: no picture of the question"
ctl -c '#32770' command "$SETUP" $YES
ctl -c QXINSTA wait "$SETUP" gone 10 || fail "Wine: setup did not end"
echo "wine_dialogs_e2e: under Wine the settings, the open dialog, setup and its question"

# ---- the native build, headless: NAME [ENV...]
native_run() {
    local name=$1
    shift
    local dir=$work/$name pid dialog
    cp -r "$native/." "$dir/"
    mkdir -m 700 "$dir.run" "$dir.run/qxwin"
    export XDG_RUNTIME_DIR=$dir.run
    # shot PID CAPTION FILE: the innermost dialog of that caption, once it is there and idle.
    shot() {
        for _ in $(seq 100); do
            "$qxdrive" --pid "$1" wait-window "$2" >/dev/null 2>&1 && break
            sleep 0.1
        done
        "$qxdrive" --pid "$1" idle
        dialog=$("$qxdrive" --pid "$1" dialog "$2" | awk '{ print $2 }')
        "$qxdrive" --pid "$1" screenshot "$3" "$dialog"
    }
    (cd "$dir" && exec env QX_BACKEND=headless QX_AUTOMATION=1 "$@" ./drill) &
    pid=$!
    pids+=($pid)
    shot "$pid" "$SETTINGS" "$work/${name}_settings.bmp"
    "$qxdrive" --pid "$pid" windows >"$work/${name}_drill_windows"
    "$qxdrive" --pid "$pid" press "$dialog" $BROWSE
    shot "$pid" "$OPEN" "$work/${name}_open.bmp"
    "$qxdrive" --pid "$pid" key ESCAPE
    "$qxdrive" --pid "$pid" idle
    "$qxdrive" --pid "$pid" key ESCAPE || true # the drill ends
    wait "$pid" || fail "native: the drill ended with an error"

    (cd "$dir" && exec env QX_BACKEND=headless QX_AUTOMATION=1 "$@" ./setup) &
    pid=$!
    pids+=($pid)
    shot "$pid" "$SETUP" "$work/${name}_setup.bmp"
    "$qxdrive" --pid "$pid" windows >"$work/${name}_setup_windows"
    "$qxdrive" --pid "$pid" press "$dialog" $CANCEL
    for _ in $(seq 100); do
        "$qxdrive" --pid "$pid" windows | grep -q "visible=1.*title=$SETUP$" && break
        sleep 0.1
    done
    shot "$pid" "$SETUP" "$work/${name}_question.bmp"
    "$qxdrive" --pid "$pid" press "$dialog" $YES || true # setup ends
    wait "$pid" || fail "native: setup ended with an error"
}
native_run native
native_run textless QX_TEXT=hidden

# ---- the places: a template puts a dialog's client area, its frame around it, on both hosts
# (relative to its owner's client area; setup's dialog, which has none shown, on the screen).
client_of() { sed -n "s/^window [0-9]* visible=1 .* client=\([-0-9]*\),\([-0-9]*\) title=$2\$/\1 \2/p" "$1" | head -n 1; }
read -r nd_x nd_y < <(client_of "$work/native_drill_windows" "$DRILL")
read -r ns_x ns_y < <(client_of "$work/native_drill_windows" "$SETTINGS")
native_settings_at="$((ns_x - nd_x)),$((ns_y - nd_y))"
native_setup_at=$(client_of "$work/native_setup_windows" "$SETUP" | tr ' ' ,)
echo "the settings dialog's client area from the drill's: Wine $wine_settings_at, qxwin $native_settings_at"
echo "setup's dialog's client area on the screen: Wine $wine_setup_at, qxwin $native_setup_at"
[ "$wine_settings_at" = "$native_settings_at" ] ||
    fail "the settings dialog sits at $native_settings_at from the drill, under Wine at $wine_settings_at"
[ "$wine_setup_at" = "$native_setup_at" ] ||
    fail "setup's dialog sits at $native_setup_at, under Wine at $wine_setup_at"

# ---- the comparison
status=0
: > "$out/scenes.txt"
for scene in settings setup; do
    "$scene_compare" "$scene" "$work/native_$scene.bmp" "$work/textless_$scene.bmp" \
        "$work/wine_$scene.bmp" --diff "$out/${scene}_diff.png" \
        --min-share "${MIN_SHARE:-97.5}" | tee -a "$out/scenes.txt" || status=1
done
cp "$work"/wine_*.bmp "$work"/native_*.bmp "$out/"
[ "$status" = 0 ] || fail "the dialogs differ outside their text more than expected"
echo "wine_dialogs_e2e: ok"
