#!/bin/bash
# wine_tutor_e2e.sh WINDOWS_PACKAGE NATIVE_PACKAGE QXWINCTL QXDRIVE SCENE_COMPARE OUT
# Run under an X server of 800 x 600 (xvfb-run), with WINEPREFIX set to the shared prefix.
#
# The Windows build under Wine with the Big5 code page: tutor.exe starts on the default pack;
# Down and Enter start the second item of entry 0, drill.exe, and tutor hides; Enter takes the drill's
# settings dialog and the drill waits over its start picture; three characters are typed; F4
# closes the drill, which hands back, and the menu is shown again, topmost; a second drill ended
# from outside (taskkill /f) does not hand back, and the menu comes back all the same; F4 and OK
# end tutor.
# Without qx.tab, QXSHARE.DLL's attach fails and tutor.exe does not start. The native build is
# taken down the same path headless, twice (the second time with QX_TEXT=hidden), and the three
# scenes (the waiting drill, the typing, the menu after the hand-back) are compared outside their
# text by scene_compare: the figures and the difference pictures go to OUT. With SCREENSHOTS=DIR
# the Wine scenes are written there as wine_drill.png and wine_tutor_menu.png.
set -euo pipefail
windows=$1 native=$2 qxwinctl=$3 qxdrive=$4 scene_compare=$5 out=$6
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_common.sh"
command -v xdotool >/dev/null || { echo "no xdotool, skipped"; exit 77; }

mkdir -p "$out"
readonly TUTOR=穹鍵輸入法教學軟體 DRILL='快 手 訓 練' SETTINGS=練習設定
# The grid's first three characters, 的不一, in Big5; the picture of the typing is taken in the
# second second of the run on both hosts, so that its clock and speed read the same.
readonly TYPED=aabaa4a3a440 TYPING_PAUSE=1.2

# ---- the Windows build under Wine
cp -r "$windows/." "$work/wine/"
# The drill keeps its settings with the learner's record: on both hosts the run starts from none,
# at the text's first character.
# The menu opens on the learner's next step of the course: the prefix's record is kept aside for
# the run, so that both hosts' menus open as a new learner's do.
settings_dir=$(run_wine winepath -u "$(run_wine cmd /c echo %APPDATA% | tr -d '\r')\\qxtut" | tr -d '\r')
rm -f "$settings_dir/QXDRL.REC"
history=$settings_dir/history.txt
[ ! -f "$history" ] || mv "$history" "$work/history.kept"
restore_history() { rm -f "$history"; [ ! -f "$work/history.kept" ] || mv "$work/history.kept" "$history"; }
trap 'restore_history; cleanup' EXIT
# The X server's pointer starts in the middle of the screen, over the menu's list, and a window
# shown under the pointer gets a mouse move, which moves the list's highlight: the pointer waits
# in a corner, as there is none in the headless native run. (A fresh Xvfb moves its pointer
# only once a Wine process has been connected to it.)
ctl wait "$TUTOR" gone 0
xdotool mousemove 1 1
xdotool getmouselocation | grep -q '^x:1 y:1 ' || fail "the pointer did not move to the corner"
(cd "$work/wine" && exec "${wine_env[@]}" "$wine" tutor.exe) &
pids+=($!)
# The course's fifth step is the speed drill: four Downs, then Enter.
ctl wait "$TUTOR" shown 60 || fail "the menu did not come"
for _ in 1 2 3 4; do ctl key "$TUTOR" 0x28; done
ctl key "$TUTOR" 0x0D
ctl wait "$SETTINGS" shown 60 || fail "the drill's settings dialog did not come"
ctl wait "$TUTOR" hidden 5 || fail "tutor did not hide while the drill runs"
ctl key "$SETTINGS" 0x0D
ctl wait "$SETTINGS" gone 10 || fail "Enter did not take the settings dialog"
ctl shot "$DRILL" "$work/wine_drill.bmp" || fail "no picture of the drill"
ctl chars "$DRILL" "$TYPED"
sleep "$TYPING_PAUSE"
ctl shot "$DRILL" "$work/wine_typing.bmp" || fail "no picture of the drill while typing"
ctl key "$DRILL" 0x73
ctl wait "$DRILL" gone 10 || fail "F4 did not close the drill"
ctl wait "$TUTOR" topmost 10 || fail "the menu did not come back topmost"
ctl shot "$TUTOR" "$work/wine_tutor.bmp" || fail "no picture of the menu"
# A drill ended from outside, not handing back: the menu comes back all the same.
ctl key "$TUTOR" 0x0D
ctl wait "$SETTINGS" shown 30 || fail "Enter did not start the drill again"
ctl wait "$TUTOR" hidden 5 || fail "tutor did not hide for the second drill"
run_wine taskkill /f /im drill.exe >/dev/null 2>&1 || fail "the drill could not be ended"
ctl wait "$TUTOR" topmost 20 || fail "the menu did not come back after the drill was ended"
ctl key "$TUTOR" 0x73
ctl -c '#32770' wait "$TUTOR" shown 10 || fail "F4 did not ask before ending tutor"
ctl -c '#32770' key "$TUTOR" 0x0D
ctl wait "$TUTOR" gone 10 || fail "OK did not end tutor"
echo "wine_tutor_e2e: under Wine the menu started the drill, hid, and came back when it closed"

# QXSHARE.DLL's DllMain loads the resident data when the loader attaches it: without qx.tab the
# attach fails, and the loader does not start tutor.exe.
cp -r "$windows/." "$work/broken/"
rm "$work/broken/qx.tab"
status=0
(cd "$work/broken" && WINEDEBUG=err+module "${wine_env[@]}" "$wine" tutor.exe) 2> "$work/broken.log" ||
    status=$?
[ "$status" != 0 ] || fail "tutor.exe started without qx.tab"
grep -q '"QXSHARE.DLL" failed to initialize' "$work/broken.log" ||
    fail "without qx.tab, not the library's attach failed: $(cat "$work/broken.log")"

# ---- the native build down the same path: NAME [ENV...]
native_run() {
    local name=$1
    shift
    local dir=$work/$name tutor drill=
    cp -r "$native/." "$dir/"
    # A qxwin folder of the run's own, so that qxdrive sees only this run's processes.
    mkdir -m 700 "$dir.run" "$dir.run/qxwin"
    export XDG_RUNTIME_DIR=$dir.run
    (cd "$dir" && exec env QX_BACKEND=headless QX_AUTOMATION=1 QX_MSGBOX_LOG="$dir/msgbox.log" \
        XDG_DATA_HOME="$dir.data" "$@" ./tutor) &
    tutor=$!
    pids+=($tutor)
    for _ in $(seq 100); do
        "$qxdrive" --pid "$tutor" wait-window "$TUTOR" 1 >/dev/null 2>&1 && break
        sleep 0.1
    done
    "$qxdrive" --pid "$tutor" idle || fail "native: no menu"
    for _ in 1 2 3 4; do "$qxdrive" --pid "$tutor" key DOWN; done
    "$qxdrive" --pid "$tutor" key RETURN
    for _ in $(seq 100); do
        drill=$(pgrep -P "$tutor" -x drill || true) # other users of qxwin may run drills too
        [ -n "$drill" ] && break
        sleep 0.1
    done
    [ -n "$drill" ] || fail "native: tutor did not start the drill"
    "$qxdrive" --pid "$drill" wait-window "$SETTINGS" >/dev/null || fail "native: no settings dialog"
    "$qxdrive" --pid "$drill" idle
    "$qxdrive" --pid "$drill" key RETURN
    for _ in $(seq 100); do
        "$qxdrive" --pid "$drill" windows | grep -q "visible=1.*title=$SETTINGS" || break
        sleep 0.1
    done
    "$qxdrive" --pid "$drill" idle
    local handle
    handle=$("$qxdrive" --pid "$drill" windows | sed -n "s/^window \([0-9]*\) .*title=$DRILL\$/\1/p")
    "$qxdrive" --pid "$drill" screenshot "$work/${name}_drill.bmp" "$handle"
    "$qxdrive" --pid "$drill" big5 "$TYPED"
    sleep "$TYPING_PAUSE"
    "$qxdrive" --pid "$drill" idle
    "$qxdrive" --pid "$drill" screenshot "$work/${name}_typing.bmp" "$handle"
    "$qxdrive" --pid "$drill" key F4 || true # the drill may end before it answers
    for _ in $(seq 100); do
        "$qxdrive" --pid "$tutor" windows 2>/dev/null | grep -q "visible=1 topmost=1 .*title=$TUTOR$" && break
        sleep 0.1
    done
    "$qxdrive" --pid "$tutor" idle
    handle=$("$qxdrive" --pid "$tutor" windows | sed -n "s/^window \([0-9]*\) .*title=$TUTOR\$/\1/p")
    "$qxdrive" --pid "$tutor" screenshot "$work/${name}_tutor.bmp" "$handle"
    "$qxdrive" --pid "$tutor" key F4 || true
    wait "$tutor" || fail "native: tutor ended with an error"
}
native_run native
native_run textless QX_TEXT=hidden

# ---- the comparison
status=0
: > "$out/scenes.txt"
for scene in drill typing tutor; do
    "$scene_compare" "$scene" "$work/native_$scene.bmp" "$work/textless_$scene.bmp" \
        "$work/wine_$scene.bmp" --diff "$out/${scene}_diff.png" \
        --min-share "${MIN_SHARE:-99.9}" | tee -a "$out/scenes.txt" || status=1
done
cp "$work"/wine_*.bmp "$work"/native_*.bmp "$out/"
if [ -n "${SCREENSHOTS:-}" ]; then
    convert "$work/wine_drill.bmp" "$SCREENSHOTS/wine_drill.png"
    convert "$work/wine_tutor.bmp" "$SCREENSHOTS/wine_tutor_menu.png"
fi
[ "$status" = 0 ] || fail "the scenes differ outside their text more than expected"
echo "wine_tutor_e2e: ok"
