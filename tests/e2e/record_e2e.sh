#!/bin/bash
# record_e2e.sh PACKAGE QXDRIVE - the learner's record end to end, headless, from tutor: a drill
# run of 30 characters with 2 wrong ones is kept in the history with its misses; the progress
# window opens from the menu; its 錯字練習 starts the drill on a text that holds the two missed
# characters, and the menu's 錯字練習 does the same with tutor's tail. Then the progress window
# on a fixed history of 40 runs, with the clock fixed, is compared with its golden.
# With SCREENSHOTS=DIR the progress window and the drill's finish are written there.
set -euo pipefail
package=$(realpath "$1") qxdrive=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

name=record_e2e
tutor_pid=
record_pid=
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$here/e2e_common.sh"
stop_programs() {
    [ -z "$tutor_pid" ] || kill -- -"$tutor_pid" 2>/dev/null || true
    [ -z "$record_pid" ] || kill "$record_pid" 2>/dev/null || true
}
diagnose() { [ ! -f "$work/msgbox.log" ] || sed 's/^/  message box: /' "$work/msgbox.log"; }

cp -r "$package/." "$work/"
cd "$work"
mkdir -m 700 run run/qxwin # made here, so that qxdrive looks nowhere else
export XDG_RUNTIME_DIR="$work/run" # only this test's processes are seen
export QX_BACKEND=headless QX_AUTOMATION=1 QX_MSGBOX_LOG="$work/msgbox.log" QX_FONTS=unifont
export TZ=UTC
history="$XDG_DATA_HOME/qxtut/history.txt"

pid_of() { "$qxdrive" list | awk -v p="$1" '$2 == p { print $1 }'; }
running() { [ -n "$(pid_of "$1")" ]; }
ended() { [ -z "$(pid_of "$1")" ]; }
window_of() { # PID TITLE: the handle of its window with that title
    "$qxdrive" --pid "$1" windows 2>/dev/null | sed -n "s/^window \\([0-9]*\\) .*title=$2\$/\\1/p"
}
shown() { "$qxdrive" --pid "$1" windows 2>/dev/null | grep "title=$2\$" | grep -q 'visible=1'; }
tutor_back() { shown "$tutor_pid" 穹鍵輸入法教學軟體; }
dialog_open() { "$qxdrive" --pid "$(pid_of drill)" dialog 練習設定 >/dev/null 2>&1; }
drill_dialog() { # sets pid and dialog
    wait_for "the drill to start" running drill
    pid=$(pid_of drill)
    wait_for "the drill's settings dialog" dialog_open
    dialog=$("$qxdrive" --pid "$pid" dialog 練習設定 | awk '{ print $2 }')
}
field() { "$qxdrive" --pid "$pid" controls "$dialog" | awk -F'\t' -v id="control $1" '$1 == id { print $3 }'; }
utf8() { iconv -f CP950 -t UTF-8; }

mapfile -t chars < <(utf8 <W2000.TXT | LC_ALL=C tr -d '\000-\177' | sed 's/　//g' |
    LC_ALL=C.UTF-8 grep -o . | head -n 40)
[ "${#chars[@]}" = 40 ] || fail "could not read the practice text"
mkdir -p "$XDG_DATA_HOME/qxtut"
printf 'W2000.TXT%71s' '' | tr ' ' '\0' >"$XDG_DATA_HOME/qxtut/QXDRL.REC"
printf '\001\000\000\000' >>"$XDG_DATA_HOME/qxtut/QXDRL.REC" # from character 1, no time limit

# The drill from the menu (the fifth step of the course, entry 0): 30 characters right, a wrong
# one before the 11th and the 21st.
setsid ./tutor &
tutor_pid=$!
tutor_window() { "$qxdrive" --pid "$tutor_pid" windows 2>/dev/null | grep -q 'title=穹鍵輸入法教學軟體'; }
wait_for "the menu" tutor_window
"$qxdrive" --pid "$tutor_pid" idle
"$qxdrive" --pid "$tutor_pid" key DOWN
"$qxdrive" --pid "$tutor_pid" key DOWN
"$qxdrive" --pid "$tutor_pid" key DOWN
"$qxdrive" --pid "$tutor_pid" key DOWN
"$qxdrive" --pid "$tutor_pid" key RETURN
drill_dialog
"$qxdrive" --pid "$pid" press "$dialog" 1
started=$(date +%s)
for i in $(seq 0 29); do
    if [ "$i" = 10 ] || [ "$i" = 20 ]; then "$qxdrive" --pid "$pid" text "${chars[39]}"; fi
    "$qxdrive" --pid "$pid" text "${chars[$i]}"
done
# For the screenshot, a run of 15 seconds, so that its speed reads as a learner's would.
if [ -n "${SCREENSHOTS:-}" ]; then while [ $(($(date +%s) - started)) -lt 16 ]; do sleep 1; done; fi
"$qxdrive" --pid "$pid" key F5
"$qxdrive" --pid "$pid" idle
drill_window=$(window_of "$pid" '快 手 訓 練')
[ -n "${SCREENSHOTS:-}" ] && "$qxdrive" --pid "$pid" screenshot "$SCREENSHOTS/drill_finished_accuracy.png" "$drill_window"
"$qxdrive" --pid "$pid" key F4
wait_for "the drill to end" ended drill
wait_for "the hand-back to tutor" tutor_back

[ -f "$history" ] || fail "no history at $history"
run_line=$(grep $'^run\t' "$history") || fail "no run in the history: $(cat "$history")"
[ "$(cut -f3,4,6,7 <<<"$run_line")" = $'drill\tW2000.TXT\t30\t2' ] ||
    fail "the run kept: $run_line"
misses=$(grep $'^miss\t' "$history" | cut -f3-5)
expected=$(printf 'drill\t%s\t%s\ndrill\t%s\t%s' "${chars[10]}" "${chars[39]}" "${chars[20]}" "${chars[39]}")
[ "$misses" = "$expected" ] || fail "the misses kept: $misses"

# The progress window from the menu's third entry; its 錯字練習 (F3) starts the drill on the
# book's text, which hands back to the progress window.
"$qxdrive" --pid "$tutor_pid" key RIGHT
"$qxdrive" --pid "$tutor_pid" key RIGHT
"$qxdrive" --pid "$tutor_pid" idle
"$qxdrive" --pid "$tutor_pid" key RETURN
wait_for "the progress window" running record
record=$(pid_of record)
wait_for "the progress window shown" shown "$record" '學 習 記 錄'
"$qxdrive" --pid "$record" idle
"$qxdrive" --pid "$record" key F3
drill_dialog
book="$XDG_DATA_HOME/qxtut/錯字練習.TXT"
[ -f "$book" ] || fail "no practice text from the error book"
for ch in "${chars[10]}" "${chars[20]}"; do
    utf8 <"$book" | grep -q "$ch" || fail "the book's text lacks $ch: $(utf8 <"$book")"
done
[ "$(field 1001)" = "$book" ] || fail "the drill offers '$(field 1001)', not the book's text"
[ "$(tr '\0' ' ' </proc/"$pid"/cmdline)" = "drill /M:$(window_of "$record" '學 習 記 錄') $book " ] ||
    fail "the drill's command line: $(tr '\0' ' ' </proc/"$pid"/cmdline)"
"$qxdrive" --pid "$pid" press "$dialog" 2
wait_for "the drill to end" ended drill
wait_for "the progress window again" shown "$record" '學 習 記 錄'
"$qxdrive" --pid "$record" key F4
wait_for "the progress window to end" ended record
wait_for "the hand-back from the progress window" tutor_back

# The menu's 錯字練習: the drill on the same text, handing back to tutor. The menu, which watches
# the program it started, stays hidden while the drill that program started runs: four of the
# menu's looks at it go by.
"$qxdrive" --pid "$tutor_pid" key DOWN
"$qxdrive" --pid "$tutor_pid" key RETURN
drill_dialog
[ "$(field 1001)" = "$book" ] || fail "the menu's 錯字練習 offers '$(field 1001)'"
for _ in $(seq 10); do
    ! tutor_back || fail "the menu came back over the drill that its 錯字練習 started"
    sleep 0.1
done
"$qxdrive" --pid "$pid" press "$dialog" 2
wait_for "the drill to end" ended drill
wait_for "the hand-back from the book's drill" tutor_back
"$qxdrive" --pid "$tutor_pid" key F4 || true
wait "$tutor_pid" || true
tutor_pid=

# "record -book" typed on a command line: the drill on the same text, with a tail that names no
# window, since there is none to hand back to.
./record -book &
record_pid=$!
drill_dialog
[ "$(field 1001)" = "$book" ] || fail "record -book: the drill offers '$(field 1001)'"
[ "$(tr '\0' ' ' </proc/"$pid"/cmdline)" = "drill /M:0 $book " ] ||
    fail "record -book: the drill's command line: $(tr '\0' ' ' </proc/"$pid"/cmdline)"
"$qxdrive" --pid "$pid" press "$dialog" 2
wait_for "the drill to end" ended drill
wait "$record_pid" || fail "record -book did not end well"
record_pid=
if grep -v '確定要離開嗎？' msgbox.log 2>/dev/null | grep -q .; then fail "unexpected message boxes"; fi

# The golden: 40 runs from a fixed history, the clock fixed to 2025-03-20T12:00:00Z.
"$here/record_fixture.sh" "$history"
# Debian's libfaketime sets the progress window's clock from outside: it starts at that time and
# runs on; the timers' monotonic clock is left alone.
faketime_library=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -f "$faketime_library" ] || fail "no $faketime_library (Debian's faketime)"
TZ=UTC FAKETIME="@2025-03-20 12:00:00" DONT_FAKE_MONOTONIC=1 LD_PRELOAD="$faketime_library" ./record &
record_pid=$!
wait_for "the progress window on the fixture" shown "$record_pid" '學 習 記 錄'
"$qxdrive" --pid "$record_pid" idle
window=$(window_of "$record_pid" '學 習 記 錄')
"$qxdrive" --pid "$record_pid" screenshot "$work/record.bmp" "$window"
[ -n "${SCREENSHOTS:-}" ] && "$qxdrive" --pid "$record_pid" screenshot "$SCREENSHOTS/record_progress.png" "$window"
golden=$(cat "$here/record_golden.md5") # of the window's pixels as raw RGB
actual=$(convert "$work/record.bmp" rgb:- | md5sum | cut -d' ' -f1)
[ "$actual" = "$golden" ] || {
    [ -z "${GOLDEN_OUT:-}" ] || cp "$work/record.bmp" "$GOLDEN_OUT"
    fail "the progress window differs from its golden ($actual); GOLDEN_OUT=FILE keeps it"
}
# Tab charts the next lesson: the root-key lesson's ten runs, in roots a minute.
"$qxdrive" --pid "$record_pid" key TAB
"$qxdrive" --pid "$record_pid" idle
"$qxdrive" --pid "$record_pid" screenshot "$work/record_keys.bmp" "$window"
[ -n "${SCREENSHOTS:-}" ] &&
    "$qxdrive" --pid "$record_pid" screenshot "$SCREENSHOTS/record_keys.png" "$window"
golden=$(cat "$here/record_keys_golden.md5")
actual=$(convert "$work/record_keys.bmp" rgb:- | md5sum | cut -d' ' -f1)
[ "$actual" = "$golden" ] || {
    [ -z "${GOLDEN_OUT:-}" ] || cp "$work/record_keys.bmp" "${GOLDEN_OUT%.*}_keys.bmp"
    fail "the root-key lesson's chart differs from its golden ($actual); GOLDEN_OUT=FILE keeps it"
}
# F5: the course page, each step's standing in the fixture and the day's practice; + sets the
# daily goal five minutes higher (as Up does), kept in the record as a state.
"$qxdrive" --pid "$record_pid" key F5
"$qxdrive" --pid "$record_pid" idle
"$qxdrive" --pid "$record_pid" screenshot "$work/record_course.bmp" "$window"
[ -n "${SCREENSHOTS:-}" ] &&
    "$qxdrive" --pid "$record_pid" screenshot "$SCREENSHOTS/record_course.png" "$window"
golden=$(cat "$here/record_course_golden.md5")
actual=$(convert "$work/record_course.bmp" rgb:- | md5sum | cut -d' ' -f1)
[ "$actual" = "$golden" ] || {
    [ -z "${GOLDEN_OUT:-}" ] || cp "$work/record_course.bmp" "${GOLDEN_OUT%.*}_course.bmp"
    fail "the course page differs from its golden ($actual); GOLDEN_OUT=FILE keeps it"
}
"$qxdrive" --pid "$record_pid" key UP
"$qxdrive" --pid "$record_pid" idle
tail -n 1 "$history" | grep -q $'^state\t.*\trecord\tdaily\t20$' ||
    fail "the daily goal set on the course page: $(tail -n 1 "$history")"
"$qxdrive" --pid "$record_pid" key F4
wait "$record_pid" || fail "the progress window ended with $?"
record_pid=

# A broken key of [RECORD] is named, and the window does not open.
cp QXTUT.INI QXTUT.INI.good
sed -i 's/^ChartBox=[^\r]*/ChartBox=24,70/' QXTUT.INI
: >msgbox.log
./record || true
grep -qx $'學 習 記 錄\tINI檔中 \\[RECORD\\] 的 ChartBox 描述有誤！\t確定' msgbox.log ||
    fail "a broken ChartBox: $(cat msgbox.log)"
mv QXTUT.INI.good QXTUT.INI
echo "record_e2e: ok"
