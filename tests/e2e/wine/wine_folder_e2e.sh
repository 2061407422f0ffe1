#!/bin/bash
# wine_folder_e2e.sh WINDOWS_PACKAGE QXWINCTL SCORE_PROBE
# Run under an X server (xvfb-run), with WINEPREFIX set to the shared prefix.
#
# The Windows build in a package folder whose name ends in 功, Big5 A5 5C: its trail byte is the
# separator's byte, so a program that cuts a trailing "\" blindly from the current folder looks
# for QXTUT.INI in the folder above. tutor.exe must find its menu, drill.exe (started by it)
# its [QXDRL] section and so its settings dialog, QXSHARE.DLL's score box its [Score] section,
# which places the box, and keys.exe, rules.exe, split.exe and record.exe their own sections. The drill,
# keys.exe and split.exe each answer once before F4, and the learner's record then names the
# pack of every run they wrote 練功 (a cut at the trail byte would name it otherwise).
set -euo pipefail
windows=$1 qxwinctl=$2 score_probe=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_common.sh"

readonly TUTOR=穹鍵輸入法教學軟體 SETTINGS=練習設定 DRILL='快 手 訓 練'
folder=$work/練功
cp -r "$windows/." "$folder/"
cp "$score_probe" "$folder/"

# The learner's record of this prefix, kept aside and put back at the end: for this test, a new
# learner's. The drill below misses 的, the most used character, so the decomposition lesson's
# schedule asks the next, 不 (keys M F), first.
record_dir=$(run_wine winepath -u "$(run_wine cmd /c echo %APPDATA% | tr -d '\r')\\qxtut" | tr -d '\r')
history=$record_dir/history.txt
mkdir -p "$record_dir"
[ ! -f "$history" ] || mv "$history" "$work/history.kept"
restore_history() { rm -f "$history"; [ ! -f "$work/history.kept" ] || mv "$work/history.kept" "$history"; }
trap 'restore_history; cleanup' EXIT
printf 'qxtut-record\t1\n' >"$history"

# Four Downs and Enter on tutor.exe's menu start the drill, the course's fifth step; the drill opens its
# settings dialog only once it has read its configuration.
# The pointer waits in a corner, so that a menu shown under it keeps its highlight where the
# keys put it (a fresh Xvfb moves its pointer once a Wine process has connected to it).
ctl wait "$TUTOR" gone 0
xdotool mousemove 1 1
xdotool getmouselocation | grep -q '^x:1 y:1 ' || fail "the pointer did not move to the corner"
(cd "$folder" && exec "${wine_env[@]}" "$wine" tutor.exe) &
pids+=($!)
ctl wait "$TUTOR" shown 60 || fail "the menu did not come"
# The course's fifth step is the speed drill on the most used characters; a new learner's menu
# opens on the first.
for _ in 1 2 3 4; do ctl key "$TUTOR" 0x28; done
ctl key "$TUTOR" 0x0D
ctl wait "$SETTINGS" shown 60 || fail "the drill did not come to its settings dialog"
ctl key "$SETTINGS" 0x0D
ctl wait "$SETTINGS" gone 10 || fail "Enter did not take the settings dialog"
ctl chars "$DRILL" a4e9 # 日, right or wrong: the run has begun and is kept at the close
ctl key "$DRILL" 0x73
ctl wait "$DRILL" gone 10 || fail "F4 did not close the drill"
ctl wait "$TUTOR" topmost 10 || fail "the menu did not come back"
ctl key "$TUTOR" 0x73
ctl -c '#32770' wait "$TUTOR" shown 10 || fail "F4 did not ask before ending tutor"
ctl -c '#32770' key "$TUTOR" 0x0D
ctl wait "$TUTOR" gone 10 || fail "OK did not end tutor"
echo "wine_folder_e2e: tutor and the drill found QXTUT.INI in a folder ending in 功"

# The score box takes its frame from [Score] Frame (x, y, width, height on the screen).
printf '\r\n[Score]\r\nFrame=40,30,300,200\r\n' >> "$folder/QXTUT.INI"
said=$(cd "$folder" && "${wine_env[@]}" "$wine" "$(basename "$score_probe")" | tr -d '\r') ||
    fail "the score box did not end with OK: $said"
grep -qx 'frame 40 30 300 200' <<< "$said" ||
    fail "the score box did not take its frame from QXTUT.INI: $said"
# The lessons and the progress window read [KEYS], [RULES], [SPLIT] and [RECORD] of the same
# file: each shows its window (a configuration it could not find would end it with a message
# instead), and F4 ends it.
# keys.exe answers with A, split.exe types 不's keys M F; each keeps its run at F4.
for lesson in keys:字根鍵位:61 rules:取碼規則: split:拆字練習:6d66 'record:學 習 記 錄:'; do
    program=${lesson%%:*} rest=${lesson#*:}
    title=${rest%%:*} answer=${rest#*:}
    (cd "$folder" && exec "${wine_env[@]}" "$wine" "$program.exe") &
    pids+=($!)
    ctl wait "$title" shown 60 || fail "$program.exe did not find QXTUT.INI in a folder ending in 功"
    # keys first shows the group's roots on the keyboard: Enter starts its questions.
    [ "$program" != keys ] || ctl key "$title" 0x0D
    if [ -n "$answer" ]; then
        ctl chars "$title" "$answer"
        sleep 1 # the lesson shows its answer before it asks again
    fi
    ctl key "$title" 0x73
    ctl wait "$title" gone 10 || fail "F4 did not end $program.exe"
done

# Every run names its pack by the folder's whole name.
runs=$(grep -P '^run\t' "$history" || true)
for program in drill keys split; do
    pack=$(awk -F'\t' -v p="$program" '$3 == p { print $9 }' <<<"$runs")
    [ "$pack" = 練功 ] || fail "$program recorded its run on the pack '$pack', not 練功: $runs"
done
echo "wine_folder_e2e: ok"
