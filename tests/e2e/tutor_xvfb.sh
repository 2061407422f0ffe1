#!/bin/bash
# tutor_xvfb.sh PACKAGE - smoke test of the lesson menu and the drill on the SDL backend under
# Xvfb, driven by xdotool: the pointer on the first entry's fifth item and Return start the
# drill with the lesson tail and tutor hides; Return accepts
# the drill's settings dialog, three characters of the practice text typed with xdotool are
# counted (the record's start moves by 3), F4 closes the drill and tutor's window is mapped
# again; Right, Left, four Downs and Return start the drill again, Escape cancels its dialog and it
# hands back;
# F4 and Return (OK, the default button) end tutor with 0.
# With a second argument `openbox`, the same path under that window manager (Debian's openbox),
# which places, frames and maps the windows itself.
# Run under xvfb-run; registered only where xvfb-run and xdotool are installed.
set -euo pipefail
package=$1
wm=${2:-}

name=tutor_xvfb${wm:+_$wm}
tutor_pid=
wm_pid=
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$(dirname "$0")/e2e_common.sh"
stop_programs() {
    if [ -n "$tutor_pid" ]; then kill "$tutor_pid" 2>/dev/null || true; fi
    pkill -f "drill /M:" -s 0 2>/dev/null || true
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
}
diagnose() { [ ! -f "$work/tutor.out" ] || grep -v '^ALSA' "$work/tutor.out" | tail -20; }

cp -r "$package/." "$work/"
cd "$work"
unset QX_BACKEND
# A sanitizer build reports 240 bytes that the SDL backend leaves allocated at exit (seen
# inside libqxwin, outside the lesson menu); this smoke test is about the menu's path.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
if [ "$wm" = openbox ]; then
    openbox --startup "touch $work/wm-ready" >"$work/openbox.out" 2>&1 &
    wm_pid=$!
    wm_ready() { [ -e "$work/wm-ready" ]; }
    wait_for "openbox to manage the screen" wm_ready
fi
SDL_AUDIODRIVER=dummy ./tutor >tutor.out 2>&1 &
tutor_pid=$!

mapped() { xdotool search --onlyvisible --pid "$tutor_pid" >/dev/null 2>&1; }
unmapped() { ! mapped; }
drill_pid() { pgrep -s 0 -f "drill /M:" | head -n 1; }
drill_running() { [ -n "$(drill_pid)" ]; }
drill_ended() { ! drill_running; }
# window_named TITLE: a visible window with that title (xdotool's --name cannot match CJK).
window_named() {
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w" && return 0
    done
    return 1
}
dialog_shown() { window_named 練習設定 >/dev/null; }
drill_shown() { window_named '快 手 訓 練' >/dev/null; }
# focus WINDOW: gives the window the keyboard and waits until the server says it has it.
focus() {
    for _ in $(seq 100); do
        xdotool windowfocus "$1" 2>/dev/null
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "window $1 did not get the keyboard"
}
# in_dialog KEY: the key pressed in the drill's settings dialog.
in_dialog() {
    wait_for "the drill's settings dialog" dialog_shown
    focus "$(window_named 練習設定)"
    xdotool key "$1"
}

wait_for "the menu" mapped
# The pointer over the list's fifth line, the drill (line k spans y 150 + 20k in the menu's
# list box), highlights it; Return starts it. (The X server's pointer starts over the list, at
# whatever line lies in the middle of the screen.)
menu=$(xdotool search --onlyvisible --pid "$tutor_pid" | head -1)
sleep 0.3
drill_running && fail "the menu started a lesson at once on its first start"
xdotool mousemove --window "$menu" 100 240
focus "$menu"
xdotool key Return
wait_for "the drill to start" drill_running
tr '\0' '\n' </proc/"$(drill_pid)"/cmdline | tail -n 1 | grep -qx '/M:[0-9]*' ||
    fail "drill command line '$(tr '\0' ' ' </proc/"$(drill_pid)"/cmdline)'"
wait_for "tutor to hide" unmapped
# Behind its settings dialog the drill shows its picture where it belongs: the title band at
# the top is blue, not the black of a frame drawn at the window's first size.
wait_for "the drill's settings dialog" dialog_shown
wait_for "the drill's window" drill_shown
title_band() {
    xwd -id "$(window_named '快 手 訓 練')" -silent | convert xwd:- -format '%[fx:int(255*p{100,20}.b)]' info:
}
blue_band() { [ "$(title_band)" -gt 64 ]; }
wait_for "the drill's title band in blue" blue_band
in_dialog Return
wait_for "the drill's window" drill_shown
sleep 0.3
focus "$(window_named '快 手 訓 練')"
xdotool type --delay 100 '的不一'
sleep 0.5
xdotool key F4
wait_for "the drill to end" drill_ended
start=$(od -An -tu2 -j80 -N2 "$XDG_DATA_HOME/qxtut/QXDRL.REC" | tr -d ' ')
[ "$start" = 4 ] || fail "the record starts at $start after three characters typed from 1"
wait_for "the hand-back" mapped

window=$(xdotool search --onlyvisible --pid "$tutor_pid" | head -1)
focus "$window"
xdotool key Right
sleep 0.3
drill_running && fail "the last entry started an item"
xdotool key Left
sleep 0.3
drill_running && fail "entry 0 started an item by itself"
xdotool key Down Down Down Down Return
wait_for "the second start" drill_running
in_dialog Escape
wait_for "the drill to end again" drill_ended
wait_for "the second hand-back" mapped
focus "$(xdotool search --onlyvisible --pid "$tutor_pid" | head -1)"

xdotool key F4
sleep 0.5
xdotool key Return
for _ in $(seq 100); do
    kill -0 "$tutor_pid" 2>/dev/null || break
    sleep 0.1
done
status=0
wait "$tutor_pid" || status=$?
tutor_pid=
[ "$status" = 0 ] || fail "tutor ended with $status"
echo "$name: ok"
