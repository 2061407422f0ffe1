#!/bin/bash
# wine_lessons_e2e.sh WINDOWS_PACKAGE NATIVE_PACKAGE QXWINCTL QXDRIVE SCENE_COMPARE RECORD_FIXTURE OUT
# Run under an X server of 800 x 600 (xvfb-run), with WINEPREFIX set to the shared prefix.
#
# The lessons as a learner meets them in the Windows build under Wine with the Big5 code page,
# every screen compared outside its text with the native build's, headless (twice, the second
# time with QX_TEXT=hidden), by scene_compare: keys.exe's lesson and its end (F5), split.exe's
# lesson and its end, record.exe's three charts (Right to the next lesson's), its course page
# (F5) and its review page (F6), rules.exe's first two pages, its first question and its end,
# and each page of guide.exe (Right to the next). Both hosts read the same learner's record:
# the fixed history of record_fixture.sh, moved by whole days so that its clock falls today.
# Under Wine only: F1 from tutor, the drill, keys, rules, split and record opens the help on that
# program's own page (the help's title names it) and hides the program; Esc in
# the help shows it again; and when the help is ended from outside (taskkill /f), the program
# comes back all the same. record's F2 exports the record through the save dialog, into a
# folder named in Chinese; F3 starts the drill on the error book's practice text, which holds the
# characters the history missed, and hides record until the drill ends.
# The figures and the pictures go to OUT.
set -euo pipefail
windows=$1 native=$2 qxwinctl=$3 qxdrive=$4 scene_compare=$5 record_fixture=$6 out=$7
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_common.sh"
command -v xdotool >/dev/null || { echo "no xdotool (./qx test installs it)" >&2; exit 1; }
mkdir -p "$out"
readonly TUTOR=穹鍵輸入法教學軟體 DRILL='快 手 訓 練' SETTINGS=練習設定 KEYS=字根鍵位 SPLIT=拆字練習
readonly RECORD='學 習 記 錄' EXPORT=匯出學習記錄 RULES=取碼規則
readonly F1=0x70 F2=0x71 F3=0x72 F4=0x73 F5=0x74 F6=0x75 ESC=0x1B ENTER=0x0D RIGHT=0x27
# The help's pages in order, by their titles in the pack's guide.txt; the help's window is titled
# 說明： and the page's title.
mapfile -t PAGES < <(sed -n 's/^page [a-z]* "\(.*\)"$/\1/p' "$here/../../../data/guide.txt")
[ "${#PAGES[@]}" -gt 1 ] || fail "no pages in data/guide.txt"
readonly PAGES
guide() { echo "說明：${PAGES[$1]}"; }

# The learner's record: the fixture's runs moved by whole days so that its clock, 2025-03-20
# 12:00 UTC, falls today.
export TZ=UTC
"$record_fixture" "$work/fixture.txt"
shift_days=$((($(date -u +%s) - $(date -u -d 2025-03-20T12:00:00Z +%s)) / 86400))
python3 - "$work/fixture.txt" "$shift_days" > "$work/history.txt" <<'PY'
import datetime, re, sys
days = datetime.timedelta(days=int(sys.argv[2]))
def moved(m):
    t = datetime.datetime.strptime(m.group(0), '%Y-%m-%dT%H:%M:%SZ') + days
    return t.strftime('%Y-%m-%dT%H:%M:%SZ')
for line in open(sys.argv[1], encoding='utf-8'):
    sys.stdout.write(re.sub(r'\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ', moved, line))
PY

# ---- under Wine. The prefix's learner data is kept aside and put back at the end.
cp -r "$windows/." "$work/wine/"
data_dir=$(run_wine winepath -u "$(run_wine cmd /c echo %APPDATA% | tr -d '\r')\\qxtut" | tr -d '\r')
[ ! -e "$data_dir" ] || mv "$data_dir" "$work/data.kept"
restore_data() { rm -rf "$data_dir"; [ ! -e "$work/data.kept" ] || mv "$work/data.kept" "$data_dir"; }
trap 'restore_data; cleanup' EXIT
mkdir -p "$data_dir"
cp "$work/history.txt" "$data_dir/history.txt"
# A window shown under the resting pointer gets a mouse move: the pointer waits in a corner, as
# there is none in the headless native runs.
ctl wait "$TUTOR" gone 0
xdotool mousemove 1 1
xdotool getmouselocation | grep -q '^x:1 y:1 ' || fail "the pointer did not move to the corner"

# start PROGRAM ARGS...: started in the package folder.
start() {
    (cd "$work/wine" && exec "${wine_env[@]}" "$wine" "$@") &
    pids+=($!)
}
# help_round TITLE PAGE: F1 opens the help on the page titled PAGE and hides TITLE, Esc shows
# it again; F1, and the help ended from outside, TITLE comes back.
help_round() {
    local title=$1 help="說明：$2"
    ctl key "$title" $F1
    ctl wait "$help" shown 30 || fail "$title: F1 opened no help on the page $2"
    ctl wait "$title" hidden 5 || fail "$title: not hidden while the help runs"
    ctl key "$help" $ESC
    ctl wait "$help" gone 10 || fail "$title: Esc did not end the help"
    ctl wait "$title" shown 10 || fail "$title: not shown again when the help handed back"
    ctl key "$title" $F1
    ctl wait "$help" shown 30 || fail "$title: the second F1 opened no help"
    ctl wait "$title" hidden 5 || fail "$title: not hidden for the second help"
    run_wine taskkill /f /im guide.exe >/dev/null 2>&1 || fail "$title: the help could not be ended"
    ctl wait "$title" shown 10 || fail "$title: not shown again when the help was ended from outside"
    echo "wine_lessons_e2e: F1 from $title opened the page $2 and came back both ways"
}
# ends TITLE: F4 ends the program.
ends() {
    ctl key "$1" $F4
    ctl wait "$1" gone 10 || fail "F4 did not end $1"
}

# guide.exe on its own opens the first page; Right turns to the next.
start guide.exe
ctl wait "$(guide 0)" shown 60 || fail "guide.exe did not come on its first page"
for i in "${!PAGES[@]}"; do
    [ "$i" = 0 ] || ctl key "$(guide $((i - 1)))" $RIGHT
    ctl wait "$(guide "$i")" shown 10 || fail "Right did not turn to the page ${PAGES[$i]}"
    ctl shot "$(guide "$i")" "$work/wine_guide_$i.bmp" || fail "no picture of the page ${PAGES[$i]}"
done
ends "$(guide $((${#PAGES[@]} - 1)))"

start keys.exe
ctl wait "$KEYS" shown 60 || fail "keys.exe did not come"
ctl shot "$KEYS" "$work/wine_keys.bmp" || fail "no picture of keys"
help_round "$KEYS" 字根鍵位
ctl key "$KEYS" $F5
ctl shot "$KEYS" "$work/wine_keys_end.bmp" || fail "no picture of keys' end"
ends "$KEYS"

start split.exe
ctl wait "$SPLIT" shown 60 || fail "split.exe did not come"
ctl shot "$SPLIT" "$work/wine_split.bmp" || fail "no picture of split"
help_round "$SPLIT" 拆字練習
ctl key "$SPLIT" $F5
ctl shot "$SPLIT" "$work/wine_split_end.bmp" || fail "no picture of split's end"
ends "$SPLIT"

start record.exe
ctl wait "$RECORD" shown 60 || fail "record.exe did not come"
for i in 0 1 2; do
    [ "$i" = 0 ] || ctl key "$RECORD" $RIGHT
    ctl shot "$RECORD" "$work/wine_record_$i.bmp" || fail "no picture of record's chart $i"
done
# F5 the course page and back, F6 the review page and back.
ctl key "$RECORD" $F5
ctl shot "$RECORD" "$work/wine_record_course.bmp" || fail "no picture of record's course page"
ctl key "$RECORD" $F5 $F6
ctl shot "$RECORD" "$work/wine_record_review.bmp" || fail "no picture of record's review page"
ctl key "$RECORD" $F6
help_round "$RECORD" 學習記錄
# F2: the save dialog; its file name (combo box cmb13) answered with a folder whose name is
# Chinese, and 儲存 writes the file there.
mkdir "$work/匯出"
csv=$work/匯出/學習記錄.csv
ctl key "$RECORD" $F2
ctl -c '#32770' wait "$EXPORT" shown 20 || fail "F2 opened no save dialog"
ctl -c '#32770' text "$EXPORT" 0x47c "$(run_wine winepath -w "$csv" | tr -d '\r')" ||
    fail "the save dialog has no file name field"
ctl -c '#32770' command "$EXPORT" 1
ctl -c '#32770' says "$RECORD" '學習記錄已匯出，可用試算表軟體開啟（UTF-8 編碼）。' 20 ||
    fail "no message that the record was exported"
ctl -c '#32770' key "$RECORD" $ENTER
ctl -c '#32770' wait "$RECORD" gone 10 || fail "Enter did not close the message"
[ -f "$csv" ] || fail "the export wrote no $csv"
# One line a run after the heading, in the history's order of time.
header=$(head -1 "$csv" | tr -d '\r')
[ "$header" = $'\xEF\xBB\xBF時間,課程,練習檔,秒數,正確字數,錯字數,速度（字/分）,正確率（%）,打錯的字,資料套件' ] ||
    fail "the export's heading: $header"
runs=$(grep -c $'^run\t' "$work/history.txt")
[ "$(($(wc -l < "$csv") - 1))" = "$runs" ] || fail "the export holds $(($(wc -l < "$csv") - 1)) runs, not $runs"
[ "$(grep -c ',drill,W2000.TXT,300,' "$csv")" = 40 ] || fail "the export lacks the drill's 40 runs"
# F3: the error book's practice in the drill; record hides until the drill ends.
ctl key "$RECORD" $F3
ctl wait "$SETTINGS" shown 60 ||
    fail "F3 did not start the drill on the error book: $(ctl -c '#32770' says "$RECORD" - 0 2>&1)"
ctl wait "$RECORD" hidden 5 || fail "record did not hide while the drill runs"
book=$data_dir/錯字練習.TXT
[ -f "$book" ] || fail "no error book practice text in the learner's data folder"
for c in 永 許 鑑 確 鍵; do
    iconv -f CP950 -t UTF-8 "$book" | grep -q "$c" || fail "the error book's practice lacks $c"
done
ctl key "$SETTINGS" $ENTER
ctl wait "$SETTINGS" gone 10 || fail "Enter did not take the drill's settings"
ctl wait "$DRILL" shown 10 || fail "the drill did not come on the error book's text"
ends "$DRILL"
ctl wait "$RECORD" shown 10 || fail "record did not come back when the drill ended"
ends "$RECORD"
echo "wine_lessons_e2e: record exported through the save dialog and started the error book's drill"

# rules.exe: its first rule's page, Right to the next, Enter to the first question, F5 to the end.
start rules.exe
ctl wait "$RULES" shown 60 || fail "rules.exe did not come"
ctl shot "$RULES" "$work/wine_rules_0.bmp" || fail "no picture of rules"
ctl key "$RULES" $RIGHT
ctl shot "$RULES" "$work/wine_rules_1.bmp" || fail "no picture of rules' second page"
help_round "$RULES" 取碼規則
ctl chars "$RULES" 0d
ctl shot "$RULES" "$work/wine_rules_ask.bmp" || fail "no picture of rules' question"
ctl key "$RULES" $F5
ctl shot "$RULES" "$work/wine_rules_end.bmp" || fail "no picture of rules' end"
ends "$RULES"

start drill.exe
ctl wait "$SETTINGS" shown 60 || fail "drill.exe did not come to its settings"
ctl key "$SETTINGS" $ENTER
ctl wait "$SETTINGS" gone 10 || fail "Enter did not take the drill's settings"
ctl wait "$DRILL" shown 10 || fail "the drill's window did not come"
help_round "$DRILL" 快手訓練
ends "$DRILL"

start tutor.exe
ctl wait "$TUTOR" shown 60 || fail "tutor.exe did not come"
help_round "$TUTOR" 選單
ctl key "$TUTOR" $F4
ctl -c '#32770' wait "$TUTOR" shown 10 || fail "F4 did not ask before ending tutor"
ctl -c '#32770' key "$TUTOR" $ENTER
ctl wait "$TUTOR" gone 10 || fail "OK did not end tutor"
echo "wine_lessons_e2e: under Wine every lesson screen taken, F1 from every program"

# ---- the native build, headless, the same screens: NAME [ENV...]
native_run() {
    local name=$1
    shift
    local dir=$work/$name
    cp -r "$native/." "$dir/"
    mkdir -m 700 "$dir.run" "$dir.run/qxwin"
    mkdir -p "$dir.data/qxtut"
    cp "$work/history.txt" "$dir.data/qxtut/history.txt"
    export XDG_RUNTIME_DIR=$dir.run
    local pid handle
    # open PROGRAM TITLE: started, its window shown and idle; sets pid and handle.
    open() {
        (cd "$dir" && exec env QX_BACKEND=headless QX_AUTOMATION=1 XDG_DATA_HOME="$dir.data" \
            QX_MSGBOX_LOG="$dir/msgbox.log" "${env[@]}" "./$1") &
        pid=$!
        pids+=($pid)
        for _ in $(seq 100); do
            "$qxdrive" --pid "$pid" wait-window "$2" 1 >/dev/null 2>&1 && break
            sleep 0.1
        done
        "$qxdrive" --pid "$pid" idle || fail "native: $1 did not come"
        handle=$("$qxdrive" --pid "$pid" windows | sed -n "s/^window \([0-9]*\) .*title=$2\$/\1/p")
    }
    shot() {
        "$qxdrive" --pid "$pid" idle
        "$qxdrive" --pid "$pid" screenshot "$work/${name}_$1.bmp" "$handle"
    }
    key() {
        "$qxdrive" --pid "$pid" key "$1" || true # the program may end before it answers
    }
    closes() {
        key F4
        wait "$pid" || fail "native: $1 ended with an error"
    }
    local env=("$@") i
    open guide "$(guide 0)"
    for i in "${!PAGES[@]}"; do
        [ "$i" = 0 ] || key RIGHT
        shot "guide_$i"
    done
    closes guide
    open keys "$KEYS"
    shot keys
    key F5
    shot keys_end
    closes keys
    open split "$SPLIT"
    shot split
    key F5
    shot split_end
    closes split
    open record "$RECORD"
    for i in 0 1 2; do
        [ "$i" = 0 ] || key RIGHT
        shot "record_$i"
    done
    key F5
    shot record_course
    key F5
    key F6
    shot record_review
    key F6
    closes record
    open rules "$RULES"
    shot rules_0
    key RIGHT
    shot rules_1
    key RETURN
    shot rules_ask
    key F5
    shot rules_end
    closes rules
}
native_run native
native_run textless QX_TEXT=hidden

# ---- the comparison: each scene and the least share of its pixels outside text alike. Two
# scenes draw beside text what stands where the text ends: split's character, 120 pixels of
# 標楷體, reaches out of its line box by a few columns in Wine's substitute face; on the help's
# roots page each root's glyph stands after the label before it, so from the second on a row
# the glyphs lie where the host's font has ended that label.
scenes=(keys:99.9 keys_end:99.9 split:99.8 split_end:99.9 record_0:99.9 record_1:99.9 record_2:99.9
    record_course:99.9 record_review:99.9 rules_0:99.9 rules_1:99.9 rules_ask:99.9 rules_end:99.9)
for i in "${!PAGES[@]}"; do
    if [ "${PAGES[$i]}" = 字根 ]; then scenes+=("guide_$i:99.0"); else scenes+=("guide_$i:99.9"); fi
done
status=0
: > "$out/scenes.txt"
for entry in "${scenes[@]}"; do
    scene=${entry%%:*}
    "$scene_compare" "$scene" "$work/native_$scene.bmp" "$work/textless_$scene.bmp" \
        "$work/wine_$scene.bmp" --diff "$out/${scene}_diff.png" \
        --min-share "${MIN_SHARE:-${entry#*:}}" | tee -a "$out/scenes.txt" || status=1
done
cp "$work"/wine_*.bmp "$work"/native_*.bmp "$out/"
[ "$status" = 0 ] || fail "the lessons' screens differ outside their text more than expected"
echo "wine_lessons_e2e: ok"
