#!/bin/bash
# rules_e2e.sh PACKAGE QXDRIVE - the rules lesson from the menu, headless, driven over the
# automation sockets, for a new learner. The course's second step starts rules with
# the lesson tail and tutor hides; the lesson opens on the page of its first rule, and the right
# arrow turns twice to the page of heads and bodies (字首與字身). Enter starts its characters:
# 10 are answered, three of them wrong, each in another way: 埂 with its body first (MLKG),
# 碗 with six codes (MRJNIU), 語 with its head's every root (YMMRM). The order of the
# characters follows the lesson's rule: the examples in order, a missed one again after three
# others. Each wrong answer beeps and shows its diagnosis in red above the worked parts. The
# run ends after the tenth; the learner's record then holds the run of the rule (7 right, 3
# wrong), the 10 answers with their codes, the three misses and their mistakes; F4 ends the
# lesson and tutor is back, visible and topmost. With SCREENSHOTS=DIR the page, a right answer
# and each diagnosis are written there as PNG.
set -euo pipefail
package=$(realpath "$1") qxdrive=$(realpath "$2")

name=rules_e2e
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
mkdir -m 700 run run/qxwin shots
mkdir -p data/qxtut
export XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data"
export QX_BACKEND=headless QX_AUTOMATION=1 QX_MSGBOX_LOG="$work/msgbox.log"
export QX_FONTS="${QX_FONTS:-unifont}"
history=$XDG_DATA_HOME/qxtut/history.txt

# character, keys typed, the mistake the record names ("right" for a right answer)
cat >"$work/plan" <<'PLAN'
茅 TNIH right
訴 YRHMY right
埂 MLKG body-first
斑 MGYKG right
咐 RODI right
嗨 REOY right
埂 GMLK right
碗 MRJNIU too-long
語 YMMRM head-whole
話 YRHJR right
PLAN

setsid ./tutor &
tutor_pid=$!
drive() { "$qxdrive" --pid "$tutor_pid" "$@"; }
window_line() { drive windows 2>/dev/null | grep 'title=穹鍵輸入法教學軟體'; }
hidden() { window_line | grep -q 'visible=0'; }
back() { window_line | grep -q 'visible=1 topmost=1'; }
rules_pid() { "$qxdrive" list | awk '$2 == "rules" { print $1 }'; }
rules_running() { [ -n "$(rules_pid)" ]; }
rules_ended() { [ -z "$(rules_pid)" ]; }
lesson() { "$qxdrive" --pid "$pid" "$@"; }
lesson_window() { lesson windows 2>/dev/null | sed -n 's/^window \([0-9]*\) visible=1.*title=取碼規則$/\1/p'; }
lesson_shown() { [ -n "$(lesson_window)" ]; }
# shot NAME: the window as BMP in the work folder (for the checks), and as PNG in SCREENSHOTS.
shot() {
    lesson idle
    lesson screenshot "$work/shots/$1.bmp" "$window"
    [ -z "${SCREENSHOTS:-}" ] || lesson screenshot "$SCREENSHOTS/$1.png" "$window"
}
# red_line NAME: the diagnosis's red (192,0,0) lies on the line under the keys typed.
red_line() {
    /usr/bin/python3 - "$work/shots/$1.bmp" <<'RED'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
assert bits in (24, 32), bits
step = (width * bits // 8 + 3) & ~3
def pixel(x, y):
    row = height - 1 - y if height > 0 else y
    at = offset + row * step + x * bits // 8
    b, g, r = data[at:at + 3]
    return r, g, b
red = sum(pixel(x, y) == (192, 0, 0) for y in range(220, 240) for x in range(40, 600))
sys.exit(0 if red > 20 else 1)
RED
}

wait_for "the menu" window_line
drive idle
drive key DOWN # the second step of the course
drive key RETURN
wait_for "the rules lesson to start" rules_running
pid=$(rules_pid)
handle=$(window_line | sed -n 's/^window \([0-9]*\) .*/\1/p')
tail="$(tr '\0' '\n' </proc/"$pid"/cmdline | tail -n 1)"
[ "$tail" = "/M:$((handle & 0xFFFF))" ] || fail "the lesson's command tail '$tail'"
wait_for "tutor to hide" hidden
wait_for "the lesson's window" lesson_shown
window=$(lesson_window)
lesson idle
lesson key RIGHT
lesson key RIGHT
shot rules_page
lesson key RETURN

n=0
while read -r ch keys mistake; do
    n=$((n + 1))
    lesson idle
    for ((i = 0; i < ${#keys}; i++)); do lesson key "${keys:i:1}"; done
    lesson key RETURN
    if [ "$mistake" = right ]; then
        [ "$n" != 2 ] || shot rules_right
    else
        shot "rules_$mistake"
        red_line "rules_$mistake" || fail "no diagnosis on screen for $ch typed $keys"
    fi
    [ "$n" = 10 ] || lesson key RETURN
done <"$work/plan"
lesson idle
got=$(lesson log | grep -c $'^event beep\t' || true)
[ "$got" = 3 ] || fail "$got beeps for 3 wrong answers"
lesson key RETURN # the tenth answer seen: the run ends
shot rules_end
lesson key F4 || true # the lesson may end before it answers
wait_for "the lesson to end" rules_ended

/usr/bin/python3 - "$history" "$work/plan" <<'CHECK' || fail "the record"
import sys
history, plan = sys.argv[1], sys.argv[2]
lines = [l.rstrip("\n").split("\t") for l in open(history, encoding="utf-8")]
entries = lambda kind: [l for l in lines if l[0] == kind and l[2] == "rules"]
runs = entries("run")
assert len(runs) == 1 and runs[0][3] == "headbody" and runs[0][5:7] == ["7", "3"], runs
answers = entries("answer")
expected = [l.split() for l in open(plan, encoding="utf-8")]
assert [(a[3], a[5], a[6]) for a in answers] == \
    [(c, k, "right" if m == "right" else "wrong") for c, k, m in expected], answers
codes = {"茅": "TNIH", "訴": "YRHMY", "埂": "GMLK", "斑": "MGYKG", "咐": "RODI", "嗨": "REOY",
         "碗": "MRJNU", "語": "YRMMR", "話": "YRHJR"}
assert all(a[4] == codes[a[3]] for a in answers), answers
misses = entries("miss")
assert [m[3] for m in misses] == ["埂", "碗", "語"], misses
states = entries("state")
assert [s[3:5] for s in states] == [["mistakes", "埂:body-first;碗:too-long;語:head-whole"]], states
CHECK
wait_for "the hand-back" back

drive key F4 || true
status=0
wait "$tutor_pid" || status=$?
tutor_pid=
[ "$status" = 0 ] || fail "tutor ended with $status"
if grep -v '確定要離開嗎？' msgbox.log | grep -q .; then fail "unexpected message boxes"; fi
echo "rules_e2e: ok"
