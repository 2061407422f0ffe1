#!/bin/bash
# guide_e2e.sh PACKAGE QXDRIVE GOLDEN_DIR - F1 in the drill and in the menu starts the help
# program of the default pack on the page the help command names, with the starter's signed
# handle as its tail, and Esc hands back. tutor starts headless; its single-item entry 0 starts
# the drill, whose F1 opens guide on the drill's page; Esc shows the drill again, F4 ends it.
# In the menu F1 opens guide on the menu's page; 明 typed as input-method text shows its roots
# (the picture of the lookup golden); Esc shows the menu again.
# With SCREENSHOTS=DIR the lookup and the roots page are written there.
set -euo pipefail
package=$(realpath "$1") qxdrive=$(realpath "$2") golden=$(realpath "$3")

name=guide_e2e
tutor_pid=
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$(dirname "$0")/e2e_common.sh"
# tutor runs in a process group of its own, which the programs it starts join: all end here.
stop_programs() { [ -z "$tutor_pid" ] || kill -- -"$tutor_pid" 2>/dev/null || true; }
diagnose() { [ ! -f "$work/msgbox.log" ] || sed 's/^/  message box: /' "$work/msgbox.log"; }

cp -r "$package/." "$work/"
cd "$work"
mkdir -m 700 run run/qxwin # made here, so that qxdrive looks nowhere else
export XDG_RUNTIME_DIR="$work/run" # only this test's processes are seen
export QX_BACKEND=headless QX_AUTOMATION=1 QX_MSGBOX_LOG="$work/msgbox.log" QX_FONTS=unifont
setsid ./tutor &
tutor_pid=$!

pid_of() { "$qxdrive" list | awk -v p="$1" '$2 == p { print $1 }'; }
running() { [ -n "$(pid_of "$1")" ]; }
ended() { [ -z "$(pid_of "$1")" ]; }
line_of() { "$qxdrive" --pid "$1" windows 2>/dev/null | grep "title=$2"; }
titled() { line_of "$1" "$2" >/dev/null; }
handle_of() { line_of "$1" "$2" | sed -n 's/^window \([0-9]*\) .*/\1/p'; }
hidden() { line_of "$1" "$2" | grep -q 'visible=0'; }
shown() { line_of "$1" "$2" | grep -q 'visible=1 topmost=1'; }
dialog_open() { "$qxdrive" --pid "$(pid_of drill)" dialog 練習設定 >/dev/null 2>&1; }
# The command line's last two words, as guide received them.
guide_args() { tr '\0' '\n' </proc/"$(pid_of guide)"/cmdline | tail -n 2 | paste -sd ' '; }
# The signed decimal form of a window handle as the starters append it to a help command.
signed() { echo $(($1 > 0x7FFFFFFF ? $1 - 0x100000000 : $1)); }

# The drill, the fifth step of the course in the menu's entry 0: F1 opens its page.
tutor_window() { "$qxdrive" --pid "$tutor_pid" windows 2>/dev/null | grep -q 'title=穹鍵輸入法教學軟體'; }
wait_for "the menu" tutor_window
"$qxdrive" --pid "$tutor_pid" idle
"$qxdrive" --pid "$tutor_pid" key DOWN
"$qxdrive" --pid "$tutor_pid" key DOWN
"$qxdrive" --pid "$tutor_pid" key DOWN
"$qxdrive" --pid "$tutor_pid" key DOWN
"$qxdrive" --pid "$tutor_pid" key RETURN
wait_for "the drill to start" running drill
drill=$(pid_of drill)
wait_for "the drill's settings dialog" dialog_open
"$qxdrive" --pid "$drill" press "$("$qxdrive" --pid "$drill" dialog 練習設定 | awk '{ print $2 }')" 1
"$qxdrive" --pid "$drill" idle
drill_window=$(handle_of "$drill" '快 手 訓 練')
[ -n "$drill_window" ] || fail "no drill window"
"$qxdrive" --pid "$drill" key F1
wait_for "guide to start from the drill" running guide
[ "$(guide_args)" = "drill /M:$(signed "$drill_window")" ] ||
    fail "guide started with '$(guide_args)', expected 'drill /M:$(signed "$drill_window")'"
guide=$(pid_of guide)
wait_for "guide on the drill's page" titled "$guide" '說明：快手訓練'
wait_for "the drill to hide" hidden "$drill" '快 手 訓 練'
"$qxdrive" --pid "$guide" key ESCAPE
wait_for "guide to end" ended guide
wait_for "the drill's hand-back" shown "$drill" '快 手 訓 練'
"$qxdrive" --pid "$drill" key F4
wait_for "the drill to end" ended drill
wait_for "the menu's hand-back" shown "$tutor_pid" 穹鍵輸入法教學軟體

# The menu: F1 opens its page; 明 through the input method shows its roots.
menu_window=$(handle_of "$tutor_pid" 穹鍵輸入法教學軟體)
"$qxdrive" --pid "$tutor_pid" key F1
wait_for "guide to start from the menu" running guide
[ "$(guide_args)" = "menu /M:$(signed "$menu_window")" ] ||
    fail "guide started with '$(guide_args)', expected 'menu /M:$(signed "$menu_window")'"
guide=$(pid_of guide)
wait_for "guide on the menu's page" titled "$guide" '說明：選單'
wait_for "the menu to hide" hidden "$tutor_pid" 穹鍵輸入法教學軟體
"$qxdrive" --pid "$guide" text 明
"$qxdrive" --pid "$guide" idle
titled "$guide" '說明：查碼' || fail "typing did not open the lookup"
guide_window=$(handle_of "$guide" '說明：查碼')
"$qxdrive" --pid "$guide" screenshot "$work/lookup.png" "$guide_window"
cmp -s "$work/lookup.png" "$golden/guide_lookup_golden.png" ||
    fail "the lookup of 明 differs from guide_lookup_golden.png (picture in $work/lookup.png)"
if [ -n "${SCREENSHOTS:-}" ]; then
    cp "$work/lookup.png" "$SCREENSHOTS/guide_lookup.png"
    "$qxdrive" --pid "$guide" key RIGHT
    "$qxdrive" --pid "$guide" idle
    "$qxdrive" --pid "$guide" screenshot "$SCREENSHOTS/guide_roots.png" "$guide_window"
fi
"$qxdrive" --pid "$guide" key ESCAPE
wait_for "guide to end again" ended guide
wait_for "the menu's second hand-back" shown "$tutor_pid" 穹鍵輸入法教學軟體

"$qxdrive" --pid "$tutor_pid" key F4 || true # tutor may end before it answers
status=0
wait "$tutor_pid" || status=$?
tutor_pid=
[ "$status" = 0 ] || fail "tutor ended with $status"
if grep -v '確定要離開嗎？' msgbox.log | grep -q .; then fail "unexpected message boxes"; fi
echo "guide_e2e: ok"
