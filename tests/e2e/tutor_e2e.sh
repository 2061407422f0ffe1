#!/bin/bash
# tutor_e2e.sh PACKAGE QXDRIVE - starts tutor headless in a copy of the default pack and follows
# one lesson out and back with the real drill: the menu shows on its first entry and starts
# nothing by itself; four Downs and Enter on entry 0, the course, start its fifth step, the drill,
# with the lesson tail, and tutor hides; the drill's settings dialog is accepted, a few characters are typed as
# input-method text and F4 closes the drill; tutor is visible and topmost with the same menu.
# Right and Left come back to entry 0, where four Downs and Enter start the drill again; Cancel in its
# dialog hands back at once. A drill that is killed, and setup cancelled (it never hands back),
# end without handing back: the menu comes back all the same, topmost on the same entry. F4 ends
# tutor.
# With SCREENSHOTS=DIR the menu as a learner first sees it is written there as tutor_menu.png.
set -euo pipefail
package=$(realpath "$1") qxdrive=$(realpath "$2")

name=tutor_e2e
tutor_pid=
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$(dirname "$0")/e2e_common.sh"
# tutor runs in a process group of its own, which the drill it starts joins: both end here.
stop_programs() { [ -z "$tutor_pid" ] || kill -- -"$tutor_pid" 2>/dev/null || true; }
diagnose() { [ ! -f "$work/msgbox.log" ] || sed 's/^/  message box: /' "$work/msgbox.log"; }

cp -r "$package/." "$work/"
cd "$work"
mkdir -m 700 run run/qxwin # made here, so that qxdrive looks nowhere else
export XDG_RUNTIME_DIR="$work/run" # only this test's processes are seen
export QX_BACKEND=headless QX_AUTOMATION=1 QX_MSGBOX_LOG="$work/msgbox.log" QX_FONTS=unifont
setsid ./tutor &
tutor_pid=$!
drive() { "$qxdrive" --pid "$tutor_pid" "$@"; }
window_line() { drive windows 2>/dev/null | grep 'title=穹鍵輸入法教學軟體'; }
hidden() { window_line | grep -q 'visible=0'; }
back() { window_line | grep -q 'visible=1 topmost=1'; }

drill_pid() { "$qxdrive" list | awk '$2 == "drill" { print $1 }'; }
drill_running() { [ -n "$(drill_pid)" ]; }
drill_ended() { [ -z "$(drill_pid)" ]; }
dialog_open() { "$qxdrive" --pid "$(drill_pid)" dialog 練習設定 >/dev/null 2>&1; }
# drill_dialog: the drill's pid and its settings dialog, once it is open.
drill_dialog() {
    wait_for "the drill to start" drill_running
    pid=$(drill_pid)
    wait_for "the drill's settings dialog" dialog_open
    dialog=$("$qxdrive" --pid "$pid" dialog 練習設定 | awk '{ print $2 }')
}
shown() { window_line | grep -q 'visible=1'; }

# The first start: the menu, and nothing started.
wait_for "the menu" shown
drive idle
drill_running && fail "the menu started a lesson at once on its first start"
shown || fail "tutor hid on its first start"
handle=$(window_line | sed -n 's/^window \([0-9]*\) .*/\1/p')
[ -n "${SCREENSHOTS:-}" ] && drive screenshot "$SCREENSHOTS/tutor_menu.png" "$handle"

drive key DOWN
drive key DOWN
drive key DOWN
drive key DOWN
drive key RETURN
drill_dialog
handle=$(window_line | sed -n 's/^window \([0-9]*\) .*/\1/p')
[ -n "$handle" ] || fail "no main window"
expected="/M:$((handle & 0xFFFF))"
tail="$(tr '\0' '\n' </proc/"$pid"/cmdline | tail -n 1)"
[ "$tail" = "$expected" ] || fail "the drill's command tail '$tail', expected '$expected'"
wait_for "tutor to hide" hidden

# In the drill: start, type three characters of the practice text, close with F4.
"$qxdrive" --pid "$pid" press "$dialog" 1
for ch in 的 不 一; do "$qxdrive" --pid "$pid" text "$ch"; done
"$qxdrive" --pid "$pid" idle
"$qxdrive" --pid "$pid" log | grep -q $'^event beep\t' && fail "the drill beeped at correct text"
"$qxdrive" --pid "$pid" key F4
wait_for "the drill to end" drill_ended
start=$(od -An -tu2 -j80 -N2 "$XDG_DATA_HOME/qxtut/QXDRL.REC" | tr -d ' ')
[ "$start" = 4 ] || fail "the drill's record starts at $start after three characters from 1"
wait_for "the hand-back" back
drive idle
drive screenshot "$work/before.bmp" "$handle"

# Entry 1 has two items: nothing starts; back on entry 0, the drill again.
drive key RIGHT
drive idle
drill_running && fail "the last entry started an item"
back || fail "tutor hid on the last entry"
drive key LEFT
drive idle
drill_running && fail "entry 0 started an item by itself"
drive key DOWN
drive key DOWN
drive key DOWN
drive key DOWN
drive key RETURN
drill_dialog
wait_for "tutor to hide again" hidden
"$qxdrive" --pid "$pid" press "$dialog" 2
wait_for "the drill to end again" drill_ended
wait_for "the second hand-back" back
drive idle
drive screenshot "$work/after.bmp" "$handle"
cmp -s before.bmp after.bmp || fail "the menu changed across a start and a hand-back"

# A lesson killed: the menu comes back as it was.
drive key RETURN
drill_dialog
wait_for "tutor to hide for the killed drill" hidden
kill -KILL "$pid"
wait_for "the killed drill to end" drill_ended
wait_for "the menu after the killed drill" back
drive idle
drive screenshot "$work/killed.bmp" "$handle"
cmp -s before.bmp killed.bmp || fail "the menu changed across a killed lesson"

# setup, cancelled and confirmed (是 is the question's default answer): it ends, not handing back.
setup_pid() { "$qxdrive" list | awk '$2 == "setup" { print $1 }'; }
setup_running() { [ -n "$(setup_pid)" ]; }
setup_ended() { [ -z "$(setup_pid)" ]; }
setup_dialog_open() { "$qxdrive" --pid "$(setup_pid)" dialog 穹鍵輸入法教學軟體安裝程式 >/dev/null 2>&1; }
drive key RIGHT
drive key RETURN
wait_for "setup to start" setup_running
wait_for "tutor to hide for setup" hidden
wait_for "setup's dialog" setup_dialog_open
spid=$(setup_pid)
"$qxdrive" --pid "$spid" press "$("$qxdrive" --pid "$spid" dialog 穹鍵輸入法教學軟體安裝程式 | awk '{ print $2 }')" 2
wait_for "setup to end" setup_ended
wait_for "the menu after setup" back
grep -q '確定要結束安裝嗎？' msgbox.log || fail "setup did not ask before ending"

# F4: the question is answered with its default button, OK, and tutor ends with 0.
drive key F4 || true # tutor may end before it answers
status=0
wait "$tutor_pid" || status=$?
tutor_pid=
[ "$status" = 0 ] || fail "tutor ended with $status"
grep -q '確定要離開嗎？' msgbox.log || fail "no exit question"
if grep -v '確定要離開嗎？\|確定要結束安裝嗎？' msgbox.log | grep -q .; then
    fail "unexpected message boxes"
fi
echo "tutor_e2e: ok"
