#!/bin/bash
# split_e2e.sh PACKAGE QXDRIVE QXTAB - the decomposition lesson from the menu, headless, driven
# over the automation sockets, for a learner who comes back: the record holds four characters
# answered right 30 days ago (and a queue an older lesson saved, which no longer counts). Down
# twice and Enter on the course (the third step) start split with the lesson tail and tutor hides; 10
# characters are answered by their roots' keys, the third of them only after two wrong keys (a
# beep each, the outline and then the help box); which character comes when, and its keys, are
# worked out beforehand from the schedule's rules (the four due first in the order they were met,
# the missed one again after two others, then new characters in W2000.TXT's order, three being
# learned at once), the pack's W2000.TXT and its root table (qxtab
# dump). F5 ends the run and F4 the lesson; the learner's record then holds the run with 9 right
# and 1 missed, the 10 answers with their keys and hints, the missed character in the error book,
# and no new state; tutor is back, visible and topmost. With SCREENSHOTS=DIR the lesson is written
# there with a character half done (split_half.png), with the help box (split_help.png) and at
# its end (split_end.png).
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
before=$(date -u -d '30 days ago' +%Y-%m-%dT%H:%M:%SZ)
{
    printf 'qxtut-record\t1\nstate\t2025-03-01T06:00:00Z\tsplit\tqueue\t明 0;好 0;想 0;森 0\n'
    printf 'run\t%s\tsplit\tW2000.TXT\t60\t4\t0\t4.0\tdefault\n' "$before"
    for ch in 明 好 想 森; do
        printf 'answer\t%s\tsplit\t%s\tX\tX\tright\t900\t0\n' "$before" "$ch"
    done
} >"$history"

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
due = ["明", "好", "想", "森"]  # equally overdue: in the order they were met
new = [c for c in source if c not in due][:4]
# The third missed, back after two others; new ones, three being learned at once: the first
# asked again when nothing else may come, which lets the fourth in.
order = [due[0], due[1], due[2], due[3], new[0], due[2], new[1], new[2], new[0], new[3]]
for turn, ch in enumerate(order, 1):
    print(ch, keys[ch], 2 if turn == 3 else 0)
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
drive key DOWN # the third step of the course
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
every = lambda kind: [l for l in lines if l[0] == kind and l[2] == "split"]
this_run = every("run")[-1][1]  # the entries of the run written now, not those of 30 days ago
entries = lambda kind: [l for l in every(kind) if l[1] == this_run]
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
states = every("state")
assert len(states) == 1, states  # the old queue only: the schedule is replayed, never saved
CHECK
wait_for "the hand-back" back

drive key F4 || true
status=0
wait "$tutor_pid" || status=$?
tutor_pid=
[ "$status" = 0 ] || fail "tutor ended with $status"
if grep -v '確定要離開嗎？' msgbox.log | grep -q .; then fail "unexpected message boxes"; fi
echo "split_e2e: ok"
