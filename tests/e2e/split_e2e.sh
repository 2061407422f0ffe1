#!/bin/bash
# split_e2e.sh PACKAGE QXDRIVE QXTAB - the decomposition lesson from the menu, headless, driven
# over the automation sockets, for a learner who comes back: the record holds a queue of four
# characters of several roots. Down three times and Enter on the menu's lessons start split with
# the lesson tail and tutor hides; 10 characters are answered by their roots' keys, the third of
# them only after two wrong keys (a beep each, the outline and then the help box); which character comes when,
# and its keys, are worked out beforehand from the queue's rule, the pack's W2000.TXT and its
# root table (qxtab dump). F5 ends the run and F4 the lesson; the learner's record then holds the
# run with 9 right and 1 missed, the 10 answers with their keys and hints, the missed character
# in the error book, and the queue; tutor is back, visible and topmost. With SCREENSHOTS=DIR the
# lesson is written there with a character half done (split_half.png), with the help box
# (split_help.png) and at its end (split_end.png).
set -euo pipefail
package=$(realpath "$1") qxdrive=$(realpath "$2") qxtab=$(realpath "$3")

name=split_e2e
tutor_pid=
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$(dirname "$0")/e2e_common.sh"
stop_programs() { [ -z "$tutor_pid" ] || kill -- -"$tutor_pid" 2>/dev/null || true; }
diagnose() {
    [ ! -f "$work/msgbox.log" ] || sed 's/^/  message box: /' "$work/msgbox.log"
    [ ! -f "$work/data/qxtut/history.txt" ] || sed 's/^/  record: /' "$work/data/qxtut/history.txt"
}

cp -r "$package/." "$work/"
cd "$work"
mkdir -m 700 run run/qxwin
mkdir -p data/qxtut
export XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data"
# The pinned fonts, unless the caller asks for others (QX_FONTS=system for screenshots).
export QX_BACKEND=headless QX_AUTOMATION=1 QX_MSGBOX_LOG="$work/msgbox.log"
export QX_FONTS="${QX_FONTS:-unifont}"
history=$XDG_DATA_HOME/qxtut/history.txt
printf 'qxtut-record\t1\nstate\t2025-03-01T06:00:00Z\tsplit\tqueue\t明 0;好 0;想 0;森 0\n' >"$history"

# The plan: a line for each of the 10 characters, "character keys wrong-keys".
"$qxtab" dump qx.tab --roots "$work/roots.txt" --chars "$work/chars.txt" >/dev/null
/usr/bin/python3 - "$work/roots.txt" "$work/chars.txt" W2000.TXT >"$work/plan" <<'PLAN'
import sys
roots_file, chars_file, text_file = sys.argv[1:4]
key = {}
for line in open(roots_file, encoding="utf-8"):
    f = line.split()
    if len(f) >= 3 and not line.startswith("#") and f[0] not in ("slots", "count"):
        key[f[0]] = f[2].strip("\"")
keys = {}
for line in open(chars_file, encoding="utf-8"):
    f = line.split()
    if len(f) >= 2 and not line.startswith("#") and f[0] not in ("slots", "count"):
        keys[f[0]] = "".join(key[r] for r in f[1:])
source = []
for ch in open(text_file, encoding="cp950").read():
    if ch in keys and ch not in source:
        source.append(ch)
intervals = [2, 4, 8, 12, 20, 30, 60, 100]
queue = [["明", 0], ["好", 0], ["想", 0], ["森", 0]]
def take_new(others):
    held = {c for c, _ in queue}
    new = [c for c in others if c not in held][:3]
    queue.extend([c, 0] for c in new)
    return bool(new)
for turn in range(1, 11):
    ch, step = queue.pop(0)
    wrong = 2 if turn == 3 else 0
    print(ch, keys[ch], wrong)
    if wrong:
        places, step = 2, 0
    else:
        places, step = intervals[min(step, 7)], step + 1
    others = [c for c in source if c != ch]
    while len(queue) < places and take_new(others):
        pass
    queue.insert(min(places, len(queue)), [ch, step])
PLAN

setsid ./tutor &
tutor_pid=$!
drive() { "$qxdrive" --pid "$tutor_pid" "$@"; }
window_line() { drive windows 2>/dev/null | grep 'title=穹鍵輸入法教學軟體'; }
hidden() { window_line | grep -q 'visible=0'; }
back() { window_line | grep -q 'visible=1 topmost=1'; }
split_pid() { "$qxdrive" list | awk '$2 == "split" { print $1 }'; }
split_running() { [ -n "$(split_pid)" ]; }
split_ended() { [ -z "$(split_pid)" ]; }
lesson() { "$qxdrive" --pid "$pid" "$@"; }
lesson_window() { lesson windows 2>/dev/null | sed -n 's/^window \([0-9]*\) visible=1.*title=拆字練習$/\1/p'; }
lesson_shown() { [ -n "$(lesson_window)" ]; }
shot() { [ -z "${SCREENSHOTS:-}" ] || { lesson idle && lesson screenshot "$SCREENSHOTS/$1" "$window"; }; }

wait_for "the menu" window_line
drive idle
drive key DOWN # the fourth item of the lessons
drive key DOWN
drive key DOWN
drive key RETURN
wait_for "the decomposition lesson to start" split_running
pid=$(split_pid)
handle=$(window_line | sed -n 's/^window \([0-9]*\) .*/\1/p')
tail="$(tr '\0' '\n' </proc/"$pid"/cmdline | tail -n 1)"
[ "$tail" = "/M:$((handle & 0xFFFF))" ] || fail "the lesson's command tail '$tail'"
wait_for "tutor to hide" hidden
wait_for "the lesson's window" lesson_shown
window=$(lesson_window)

n=0
while read -r ch keys wrong; do
    n=$((n + 1))
    lesson idle
    due=${keys:0:1}
    bad=Q
    [ "$due" != Q ] || bad=P
    for _ in $(seq "$wrong"); do lesson key "$bad"; done
    [ "$wrong" = 0 ] || shot split_help.png
    for ((i = 0; i < ${#keys}; i++)); do
        lesson key "${keys:i:1}"
        [ "$n" != 2 ] || [ "$i" != 0 ] || shot split_half.png
    done
    sleep 0.5 # the character stays in view a moment before the next
done <"$work/plan"
[ "$n" = 10 ] || fail "a plan of $n characters"
lesson idle
got=$(lesson log | grep -c $'^event beep\t' || true)
[ "$got" = 2 ] || fail "$got beeps for 2 wrong keys"
lesson key F5
shot split_end.png
lesson key F4 || true # the lesson may end before it answers
wait_for "the lesson to end" split_ended

missed=$(awk '$3 == 2 { print $1 }' "$work/plan")
/usr/bin/python3 - "$history" "$work/plan" "$missed" <<'CHECK' || fail "the record"
import sys
history, plan, missed = sys.argv[1], sys.argv[2], sys.argv[3]
lines = [l.rstrip("\n").split("\t") for l in open(history, encoding="utf-8")]
entries = lambda kind: [l for l in lines if l[0] == kind and l[2] == "split"]
runs = entries("run")
assert len(runs) == 1 and runs[0][5:7] == ["9", "1"], runs
answers = entries("answer")
expected = [l.split() for l in open(plan, encoding="utf-8")]
assert [(a[3], a[4], a[8]) for a in answers] == [(c, k, w) for c, k, w in expected], answers
assert [a[6] for a in answers].count("wrong") == 1, answers
misses = entries("miss")
assert [m[3] for m in misses] == [missed], misses
# the error book: a miss, and no three clean runs after it
assert not any(missed in l[3] for l in entries("clean")), "left the book at once"
states = entries("state")
assert len(states) == 2 and states[-1][3] == "queue" and missed in states[-1][4], states
CHECK
wait_for "the hand-back" back

drive key F4 || true
status=0
wait "$tutor_pid" || status=$?
tutor_pid=
[ "$status" = 0 ] || fail "tutor ended with $status"
if grep -v '確定要離開嗎？' msgbox.log | grep -q .; then fail "unexpected message boxes"; fi
echo "split_e2e: ok"
