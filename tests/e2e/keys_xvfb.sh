#!/bin/bash
# keys_xvfb.sh PACKAGE QXGLYF - smoke test of the root-key lesson on the SDL backend
# under Xvfb, driven by xdotool: the pointer on the menu's first item and Return start keys,
# tutor's window is unmapped; six roots, read from the lesson's window as the X server shows
# it, are answered with their keys, the third with the wrong key Q; F4 ends the lesson, whose
# record holds the six answers with one miss, and tutor's window is mapped again; F4 and Return
# (OK) end tutor with 0. Run under xvfb-run; registered only where xvfb-run and xdotool are.
set -euo pipefail
package=$1 QXGLYF=$(realpath "$2")

name=keys_xvfb
tutor_pid=
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$(dirname "$0")/e2e_common.sh"
# shellcheck source-path=SCRIPTDIR source=keys_glyphs.sh
. "$(dirname "$0")/keys_glyphs.sh"
stop_programs() {
    if [ -n "$tutor_pid" ]; then kill "$tutor_pid" 2>/dev/null || true; fi
    pkill -f "keys /M:" -s 0 2>/dev/null || true
}
diagnose() { [ ! -f "$work/tutor.out" ] || grep -v '^ALSA' "$work/tutor.out" | tail -20; }

cp -r "$package/." "$work/"
cd "$work"
mkdir data
unset QX_BACKEND
export XDG_DATA_HOME="$work/data" QX_SCALE=1
# A sanitizer build reports what the SDL backend leaves allocated at exit (see tutor_xvfb.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
glyph_cells
SDL_AUDIODRIVER=dummy ./tutor >tutor.out 2>&1 &
tutor_pid=$!

mapped() { xdotool search --onlyvisible --pid "$tutor_pid" >/dev/null 2>&1; }
unmapped() { ! mapped; }
keys_pid() { pgrep -s 0 -f "keys /M:" | head -n 1; }
keys_running() { [ -n "$(keys_pid)" ]; }
keys_ended() { ! keys_running; }
lesson_window() { xdotool search --onlyvisible --pid "$(keys_pid)" 2>/dev/null | head -n 1; }
lesson_shown() { [ -n "$(lesson_window)" ]; }
focus() {
    for _ in $(seq 100); do
        xdotool windowfocus "$1" 2>/dev/null
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "window $1 did not get the keyboard"
}

wait_for "the menu" mapped
menu=$(xdotool search --onlyvisible --pid "$tutor_pid" | head -1)
xdotool mousemove --window "$menu" 100 160 # the list's first line: the root-key lesson
focus "$menu"
xdotool key Return
wait_for "the root-key lesson to start" keys_running
tr '\0' '\n' </proc/"$(keys_pid)"/cmdline | tail -n 1 | grep -qx '/M:[0-9]*' ||
    fail "keys command line '$(tr '\0' ' ' </proc/"$(keys_pid)"/cmdline)'"
wait_for "tutor to hide" unmapped
wait_for "the lesson's window" lesson_shown
window=$(lesson_window)
sleep 0.3
focus "$window"
xdotool key Return # past the first group's roots shown on the keyboard

for n in 1 2 3 4 5 6; do
    sleep 0.2
    xwd -id "$window" -silent | convert xwd:- "$work/shot.bmp"
    key=$(due_key "$work/shot.bmp")
    [ -n "$key" ] || fail "answer $n: the root asked is none of the first group's"
    if [ "$n" = 3 ]; then
        xdotool key q
        sleep 0.8
    else
        xdotool key "${key,,}"
        sleep 0.3
    fi
done
xdotool key F4
wait_for "the lesson to end" keys_ended
check_record "$XDG_DATA_HOME/qxtut/history.txt" 6 1
wait_for "the hand-back" mapped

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
echo "keys_xvfb: ok"
