#!/bin/bash
# drill_e2e.sh PACKAGE STARTER QXDRIVE - the speed drill as a process, headless, started by a
# small starter as the lesson menu would ("drill /M:<handle>"), driven over its automation
# socket: the settings dialog opens from the record file (a 1-minute limit, set in the data),
# a full run is typed as input-method text, one wrong character beeps and is not counted, the
# run ends at the time limit with the finish screen, Enter opens the dialog again with the start
# advanced by the count, Cancel closes the drill, the record file holds the advanced start, and
# the starter's window is shown again, topmost.
# With SCREENSHOTS=DIR the typing and finished screens are written there.
set -euo pipefail
package=$(realpath "$1") starter=$(realpath "$2") qxdrive=$(realpath "$3")

name=drill_e2e
starter_pid=
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$(dirname "$0")/e2e_common.sh"
stop_programs() {
    if [ -n "$starter_pid" ]; then kill "$starter_pid" 2>/dev/null || true; fi
    pkill -f "^$work/drill" 2>/dev/null || true
}
diagnose() { [ ! -f "$work/msgbox.log" ] || sed 's/^/  message box: /' "$work/msgbox.log"; }

cp -r "$package/." "$work/"
cd "$work"
mkdir -m 700 run run/qxwin # made here, so that qxdrive looks nowhere else
export XDG_RUNTIME_DIR="$work/run" # only this test's processes are seen
export QX_BACKEND=headless QX_AUTOMATION=1 QX_MSGBOX_LOG="$work/msgbox.log" QX_FONTS=unifont

# The record: practice file, start at character 1, a time limit of 1 minute.
record() { # FILE START LIMIT
    printf '%s' "$1"
    head -c $((80 - ${#1})) /dev/zero
    printf "\\x$(printf %02x $(($2 & 255)))\\x$(printf %02x $(($2 >> 8)))"
    printf "\\x$(printf %02x $(($3 & 255)))\\x$(printf %02x $(($3 >> 8)))"
}
mkdir -p "$XDG_DATA_HOME/qxtut"
record W2000.TXT 1 1 >"$XDG_DATA_HOME/qxtut/QXDRL.REC"

# The first characters of the practice text, as the drill's list holds them.
mapfile -t chars < <(iconv -f CP950 -t UTF-8 W2000.TXT | LC_ALL=C tr -d '\000-\177' |
    sed 's/　//g' | LC_ALL=C.UTF-8 grep -o . | head -n 40)
[ "${#chars[@]}" = 40 ] || fail "could not read the practice text"

# The programs' clocks run five times as fast (Debian's libfaketime, preloaded into the starter
# and the drill it starts), so that the one-minute limit passes in twelve seconds.
faketime_library=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -f "$faketime_library" ] || fail "no $faketime_library (Debian's faketime)"
FAKETIME="+0 x5" LD_PRELOAD="$faketime_library" "$starter" "$work/drill" &
starter_pid=$!
drill_pid() { "$qxdrive" list | awk '$2 == "drill" { print $1 }'; }
drill_running() { [ -n "$(drill_pid)" ]; }
wait_for "the drill to start" drill_running
pid=$(drill_pid)
drive() { "$qxdrive" --pid "$pid" "$@"; }
starter_line() { "$qxdrive" --pid "$starter_pid" windows 2>/dev/null | grep 'title=drill starter'; }
starter_hidden() { starter_line | grep -q 'visible=0'; }
starter_back() { starter_line | grep -q 'visible=1 topmost=1'; }
wait_for "the starter to hide" starter_hidden

# The settings dialog, as the record left it.
has_dialog() { drive dialog 練習設定 >/dev/null 2>&1; }
wait_for "the settings dialog" has_dialog
dialog=$(drive dialog 練習設定 | awk "{ print \$2 }")
# field ID: the text of control ID.
field() { drive controls "$dialog" | awk -F'\t' -v id="control $1" '$1 == id { print $3 }'; }
[ "$(field 1001)" = W2000.TXT ] || fail "file field '$(field 1001)'"
[ "$(field 2000)" = 1 ] || fail "start field '$(field 2000)'"
[ "$(field 1005)" = 1 ] || fail "time field '$(field 1005)'"
drive press "$dialog" 1
drive idle

beeps() { drive log | grep -c $'^event beep\t' || true; }
[ "$(beeps)" = 0 ] || fail "beeps before the run"
window=$(drive windows | sed -n 's/^window \([0-9]*\) .*title=快 手 訓 練.*/\1/p')
[ -n "$window" ] || fail "no drill window"

# 30 characters, each committed by the input method; the 21st is preceded by a wrong one.
started=$(date +%s)
for i in $(seq 0 29); do
    if [ "$i" = 20 ]; then
        drive text "${chars[39]}"
        drive idle
        [ "$(beeps)" = 1 ] || fail "a wrong character did not beep: $(drive log)"
    fi
    drive text "${chars[$i]}"
done
drive idle
[ "$(beeps)" = 1 ] || fail "$(beeps) beeps for one wrong character"
[ -n "${SCREENSHOTS:-}" ] && drive screenshot "$SCREENSHOTS/drill_typing.png" "$window"
drive screenshot "$work/typing.bmp" "$window"

# The run ends at the first tick after 60 of its seconds; until then Enter does nothing.
drive key RETURN
drive idle
if drive dialog 練習設定 >/dev/null 2>&1; then fail "Enter opened the dialog while typing"; fi
# The finish picture covers MsgBox (120,190)-(520,266) of the pack's configuration.
msg_box() { convert "$1" -crop 400x76+120+190 +repage rgb:- | md5sum; }
finished() {
    drive screenshot "$work/finished.bmp" "$window" && drive idle &&
        [ "$(msg_box typing.bmp)" != "$(msg_box finished.bmp)" ]
}
wait_for "the finish screen at the time limit" finished
typed_for=$(($(date +%s) - started))
[ "$typed_for" -ge 10 ] || fail "the run ended after $typed_for s, before its minute"
[ -n "${SCREENSHOTS:-}" ] && drive screenshot "$SCREENSHOTS/drill_finished.png" "$window"

# Enter: the next run's dialog, starting after the 30 characters typed.
drive key RETURN
wait_for "the next run's dialog" has_dialog
dialog=$(drive dialog 練習設定 | awk "{ print \$2 }")
[ "$(field 2000)" = 31 ] || fail "start field after the run '$(field 2000)'"

# Cancel: the drill closes, writes its record and hands back.
drive press "$dialog" 2
for _ in $(seq 100); do
    [ -z "$(drill_pid)" ] && break
    sleep 0.1
done
[ -z "$(drill_pid)" ] || fail "the drill did not end on Cancel"
wait_for "the hand-back" starter_back
cmp -s "$XDG_DATA_HOME/qxtut/QXDRL.REC" <(record W2000.TXT 31 1) ||
    fail "record file: $(od -An -tx1 -j80 "$XDG_DATA_HOME/qxtut/QXDRL.REC")"
if grep -q . msgbox.log 2>/dev/null; then fail "unexpected message boxes"; fi
echo "drill_e2e: ok"
