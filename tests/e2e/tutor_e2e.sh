#!/bin/bash
# tutor_e2e.sh PACKAGE PROBE QXDRIVE - starts tutor headless in a copy of the package with the
# probe as its drill, and follows one lesson out and back: the single-item entry 0 starts the
# lesson with the lesson tail, tutor hides, the lesson hands back, tutor is visible and topmost
# with the same menu; Right and Left come back to entry 0, which starts it again; F4 ends tutor.
# With SCREENSHOTS=DIR the menu is written there as tutor_menu.png.
set -euo pipefail
package=$1 probe=$2 qxdrive=$3

work=$(mktemp -d)
tutor_pid=
cleanup() {
    [ -n "$tutor_pid" ] && kill "$tutor_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "tutor_e2e: $*" >&2
    [ -f "$work/msgbox.log" ] && sed 's/^/  message box: /' "$work/msgbox.log" >&2
    exit 1
}

cp -r "$package/." "$work/"
cp "$probe" "$work/drill"
cd "$work"
touch probe.hold # the lesson waits until this goes

export QX_BACKEND=headless QX_AUTOMATION=1 QX_MSGBOX_LOG="$work/msgbox.log" QX_FONTS=unifont
./tutor &
tutor_pid=$!
drive() { "$qxdrive" --pid "$tutor_pid" "$@"; }

# Polls a condition for up to 20 seconds.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.1
    done
    fail "gave up waiting: $what"
}
window_line() { drive windows 2>/dev/null | grep 'title=穹鍵輸入法教學軟體'; }
hidden() { window_line | grep -q 'visible=0'; }
back() { window_line | grep -q 'visible=1 topmost=1'; }

wait_for "the lesson to start" test -f probe.log
handle=$(window_line | sed -n 's/^window \([0-9]*\) .*/\1/p')
[ -n "$handle" ] || fail "no main window"
expected="/M:$((handle & 0xFFFF))"
[ "$(cat probe.log)" = "$expected" ] || fail "lesson command line '$(cat probe.log)', expected '$expected'"
wait_for "tutor to hide" hidden

rm probe.log probe.hold # the lesson hands back
wait_for "the hand-back" back
drive idle
[ -n "${SCREENSHOTS:-}" ] && drive screenshot "$SCREENSHOTS/tutor_menu.png" "$handle"
drive screenshot "$work/before.bmp" "$handle"

# Entry 1 has two items: nothing starts; back on entry 0, its single item starts again.
drive key RIGHT
drive idle
[ ! -f probe.log ] || fail "entry 1 started an item"
back || fail "tutor hid on entry 1"
drive key LEFT
wait_for "the second start" test -f probe.log
[ "$(cat probe.log)" = "$expected" ] || fail "second command line '$(cat probe.log)'"
wait_for "the second hand-back" back
drive idle
drive screenshot "$work/after.bmp" "$handle"
cmp -s before.bmp after.bmp || fail "the menu changed across a start and a hand-back"

# F4: the question is answered with its default button, OK, and tutor ends with 0.
drive key F4 || true # tutor may end before it answers
status=0
wait "$tutor_pid" || status=$?
tutor_pid=
[ "$status" = 0 ] || fail "tutor ended with $status"
grep -q '確定要離開嗎？' msgbox.log || fail "no exit question"
if grep -v '確定要離開嗎？' msgbox.log | grep -q .; then fail "unexpected message boxes"; fi
echo "tutor_e2e: ok"
