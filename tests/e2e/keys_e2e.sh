#!/bin/bash
# keys_e2e.sh PACKAGE QXDRIVE QXGLYF - the root-key lesson from the menu, headless, driven over
# the automation sockets: Enter on the menu's first item starts keys with the lesson tail and
# tutor hides; 20 roots are answered by their keys, three of them (the 5th, 11th and 17th) with
# the wrong key Q, each wrong one beeping; F4 ends the lesson; the learner's record holds the
# run with 17 right and 3 wrong and 20 answers with their reaction times; tutor is back,
# visible and topmost. With SCREENSHOTS=DIR the lesson is written there mid-run (just after a
# miss) as keys_run.png and, after F5, at its end as keys_end.png.
set -euo pipefail
package=$(realpath "$1") qxdrive=$(realpath "$2") QXGLYF=$(realpath "$3")

name=keys_e2e
tutor_pid=
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$(dirname "$0")/e2e_common.sh"
# shellcheck source-path=SCRIPTDIR source=keys_glyphs.sh
. "$(dirname "$0")/keys_glyphs.sh"
stop_programs() { [ -z "$tutor_pid" ] || kill -- -"$tutor_pid" 2>/dev/null || true; }
diagnose() { [ ! -f "$work/msgbox.log" ] || sed 's/^/  message box: /' "$work/msgbox.log"; }

cp -r "$package/." "$work/"
cd "$work"
mkdir -m 700 run run/qxwin data
export XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data"
export QX_BACKEND=headless QX_AUTOMATION=1 QX_MSGBOX_LOG="$work/msgbox.log" QX_FONTS=unifont
glyph_cells
setsid ./tutor &
tutor_pid=$!
drive() { "$qxdrive" --pid "$tutor_pid" "$@"; }
window_line() { drive windows 2>/dev/null | grep 'title=穹鍵輸入法教學軟體'; }
hidden() { window_line | grep -q 'visible=0'; }
back() { window_line | grep -q 'visible=1 topmost=1'; }
keys_pid() { "$qxdrive" list | awk '$2 == "keys" { print $1 }'; }
keys_running() { [ -n "$(keys_pid)" ]; }
keys_ended() { [ -z "$(keys_pid)" ]; }
lesson() { "$qxdrive" --pid "$pid" "$@"; }
lesson_window() { lesson windows 2>/dev/null | sed -n 's/^window \([0-9]*\) visible=1.*title=字根鍵位$/\1/p'; }
lesson_shown() { [ -n "$(lesson_window)" ]; }

wait_for "the menu" window_line
drive idle
drive key RETURN
wait_for "the root-key lesson to start" keys_running
pid=$(keys_pid)
handle=$(window_line | sed -n 's/^window \([0-9]*\) .*/\1/p')
tail="$(tr '\0' '\n' </proc/"$pid"/cmdline | tail -n 1)"
[ "$tail" = "/M:$((handle & 0xFFFF))" ] || fail "the lesson's command tail '$tail'"
wait_for "tutor to hide" hidden
wait_for "the lesson's window" lesson_shown
window=$(lesson_window)
# The first group's roots are shown on the keyboard first; Enter starts the questions.
lesson idle
[ -n "${SCREENSHOTS:-}" ] && lesson screenshot "$SCREENSHOTS/keys_intro.png" "$window"
lesson key RETURN

beeps=0
for n in $(seq 20); do
    lesson idle
    lesson screenshot "$work/shot.bmp" "$window"
    key=$(due_key "$work/shot.bmp")
    [ -n "$key" ] || fail "answer $n: the root asked is none of the first group's"
    case $n in
    5 | 11 | 17)
        lesson key Q
        beeps=$((beeps + 1))
        if [ "$n" = 17 ] && [ -n "${SCREENSHOTS:-}" ]; then
            lesson idle
            lesson screenshot "$SCREENSHOTS/keys_run.png" "$window"
        fi
        sleep 0.8 # the right key sinks four times
        ;;
    *)
        lesson key "$key"
        sleep 0.3 # the key pair's two steps
        ;;
    esac
done
lesson idle
got=$(lesson log | grep -c $'^event beep\t' || true)
[ "$got" = "$beeps" ] || fail "$got beeps for $beeps wrong keys"
if [ -n "${SCREENSHOTS:-}" ]; then
    lesson key F5
    lesson idle
    lesson screenshot "$SCREENSHOTS/keys_end.png" "$window"
fi
lesson key F4 || true # the lesson may end before it answers
wait_for "the lesson to end" keys_ended
check_record "$XDG_DATA_HOME/qxtut/history.txt" 20 3
wait_for "the hand-back" back

drive key F4 || true
status=0
wait "$tutor_pid" || status=$?
tutor_pid=
[ "$status" = 0 ] || fail "tutor ended with $status"
if grep -v '確定要離開嗎？' msgbox.log | grep -q .; then fail "unexpected message boxes"; fi
echo "keys_e2e: ok"
