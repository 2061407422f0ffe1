#!/usr/bin/env bash
# keyboard_openbox.sh PACKAGE QXDRIVE - the keyboard is in the window the learner sees, typed
# to with xdotool as a learner types, under Xvfb without a window manager and with openbox:
# record's export (the save dialog, the question whether to replace the file, the box that
# says it is done) takes every key in turn, and afterwards F2 opens the export again. Under
# openbox, the menu's 錯字練習 (record, which starts the drill) brings the drill's settings
# dialog up in front with the keyboard, the menu hidden until the drill ends.
# Exit 77 (skipped), saying why, when Xvfb, openbox or the X tools are not installed.
set -u
package=$1 qxdrive=$2
name=keyboard_openbox
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
here=$(cd "$(dirname "$0")" && pwd)
program_pid='' wm_pid='' xvfb_pid=''
stop_programs() {
    [ -n "$program_pid" ] && pkill -P "$program_pid" 2>/dev/null
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    program_pid='' wm_pid='' xvfb_pid=''
}
diagnose() {
    echo "the keyboard is in: $(focused)"
    [ -n "$program_pid" ] && "$qxdrive" --pid "$program_pid" windows 2>/dev/null
    tail -5 "$work/program.out" 2>/dev/null
}
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$here/e2e_common.sh"
chmod 700 "$work"
export XDG_RUNTIME_DIR=$work HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"

# desktop none|openbox: a fresh 1024 x 768 screen, with the window manager asked for.
desktop() {
    stop_programs
    rm -f "$work/displayfd"
    exec 3>"$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/displayfd" ] && break
        sleep 0.05
    done
    [ -s "$work/displayfd" ] || fail "Xvfb did not start: $(tail -1 "$work/xvfb.log")"
    DISPLAY=":$(head -n1 "$work/displayfd")"
    export DISPLAY
    [ "$1" = openbox ] || return 0
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_for "openbox to start" wm_up
}
# start PROGRAM [ARGUMENT...]: the program on a fresh copy of the package and of the history.
start() {
    rm -rf "$work/pack" "$XDG_DATA_HOME"
    cp -r "$package/." "$work/pack/"
    mkdir -p "$XDG_DATA_HOME/qxtut"
    "$here/record_fixture.sh" "$XDG_DATA_HOME/qxtut/history.txt"
    (cd "$work/pack" && exec env QX_BACKEND=sdl QX_AUTOMATION=1 SDL_AUDIODRIVER=dummy "$@") \
        >"$work/program.out" 2>&1 &
    program_pid=$!
}
focused() { xdotool getwindowfocus getwindowname 2>/dev/null; }
focus_is() { [ "$(focused)" = "$1" ]; }
# count TITLE: the visible windows with that title (xdotool's --name cannot match CJK).
count() {
    local w n=0
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && n=$((n + 1))
    done
    echo "$n"
}
count_is() { [ "$(count "$1")" = "$2" ]; }

for desk in none openbox; do
    desktop "$desk"
    start ./record
    # The export's file is in the documents folder where the export is offered: it asks before
    # replacing it.
    mkdir -p "$HOME/Documents"
    touch "$HOME/Documents/學習記錄.csv"
    wait_for "record's window ($desk)" focus_is '學 習 記 錄'
    xdotool key F2
    wait_for "the export dialog with the keyboard ($desk)" focus_is 匯出學習記錄
    xdotool key Return
    wait_for "the question whether to replace the file ($desk)" count_is 匯出學習記錄 2
    sleep 0.3
    xdotool key Return # 是
    wait_for "the box that says the export is done ($desk)" count_is '學 習 記 錄' 2
    sleep 0.5 # the window manager has done what it does when windows come and go
    xdotool key Return
    wait_for "the done box to take Return ($desk)" count_is '學 習 記 錄' 1
    wait_for "record's window with the keyboard again ($desk)" focus_is '學 習 記 錄'
    xdotool key F2
    wait_for "F2 to open the export again ($desk)" focus_is 匯出學習記錄
    xdotool key Escape
    wait_for "the export dialog to close ($desk)" count_is 匯出學習記錄 0
done

# The menu's 錯字練習: the third entry's second item.
start ./tutor
wait_for "the menu with the keyboard" focus_is 穹鍵輸入法教學軟體
xdotool key Right Right Down Return
wait_for "the drill's settings dialog with the keyboard" focus_is 練習設定
for _ in $(seq 10); do # four of the menu's looks at what it started go by
    count_is 穹鍵輸入法教學軟體 0 || fail "the menu came back over the drill it started"
    focus_is 練習設定 || fail "the drill's settings dialog lost the keyboard"
    sleep 0.1
done
xdotool key Escape
wait_for "the menu back with the keyboard after the drill" focus_is 穹鍵輸入法教學軟體
echo "$name: ok"
