#!/bin/bash
# tutor_xvfb.sh PACKAGE PROBE - smoke test of the lesson menu on the SDL backend under Xvfb,
# driven by xdotool: tutor starts the probe (as the pack's drill) with the lesson tail and
# hides; the probe hands back and tutor's window is mapped again; Right then Left starts the
# lesson again; F4 and Return (OK, the default button) end tutor with 0.
# Run under xvfb-run; registered only where xvfb-run and xdotool are installed.
set -euo pipefail
package=$1 probe=$2

work=$(mktemp -d)
tutor_pid=
cleanup() {
    [ -n "$tutor_pid" ] && kill "$tutor_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "tutor_xvfb: $*" >&2
    [ -f "$work/tutor.out" ] && grep -v '^ALSA' "$work/tutor.out" | tail -20 >&2
    exit 1
}
wait_for() {
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    fail "gave up waiting: $what"
}

cp -r "$package/." "$work/"
cp "$probe" "$work/drill"
cd "$work"
touch probe.hold
unset QX_BACKEND
# A sanitizer build reports 240 bytes that the SDL backend leaves allocated at exit (seen
# inside libqxwin, outside the lesson menu); this smoke test is about the menu's path.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
SDL_AUDIODRIVER=dummy ./tutor >tutor.out 2>&1 &
tutor_pid=$!

mapped() { xdotool search --onlyvisible --pid "$tutor_pid" >/dev/null 2>&1; }
unmapped() { ! mapped; }

wait_for "the lesson to start" test -f probe.log
grep -qx '/M:[0-9]*' probe.log || fail "lesson command line '$(cat probe.log)'"
wait_for "tutor to hide" unmapped
rm probe.log probe.hold
wait_for "the hand-back" mapped

window=$(xdotool search --onlyvisible --pid "$tutor_pid" | head -1)
xdotool windowfocus "$window" 2>/dev/null || true
xdotool key Right
sleep 0.3
[ ! -f probe.log ] || fail "entry 1 started an item"
xdotool key Left
wait_for "the second start" test -f probe.log
wait_for "the second hand-back" mapped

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
echo "tutor_xvfb: ok"
