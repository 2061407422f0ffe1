#!/usr/bin/env bash
# readonly_pack.sh PACKAGE QXDRIVE - every program runs, headless, from a package folder it cannot
# write, as a system-wide install leaves it: the drill keeps its settings and its run in the
# learner's data folder, the progress window exports into the documents folder, and no program
# says it could not write. Started as root (which every permission lets through), it runs itself
# again as the user nobody.
set -euo pipefail
package=$(realpath "$1") qxdrive=$(realpath "$2")
self=$(realpath "$0")

if [ "$(id -u)" = 0 ]; then
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- bash "$self" "$package" "$qxdrive"
fi

here=$(dirname "$self")
name=readonly_pack
pid=
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$here/e2e_common.sh"
stop_programs() {
    [ -z "$pid" ] || kill -- -"$pid" 2>/dev/null || true
    chmod -R u+w "$work/pack" 2>/dev/null || true
}
diagnose() { [ ! -f "$work/msgbox.log" ] || sed 's/^/  message box: /' "$work/msgbox.log"; }

mkdir "$work/pack"
cp -r "$package/." "$work/pack/"
chmod -R a-w "$work/pack"
! touch "$work/pack/probe" 2>/dev/null || fail "the package folder could be written: the test proves nothing"
mkdir -m 700 "$work/run" "$work/run/qxwin"
mkdir -p "$work/home/Documents"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
export QX_BACKEND=headless QX_AUTOMATION=1 QX_MSGBOX_LOG="$work/msgbox.log" QX_FONTS=unifont
cd "$work/pack"

drive() { "$qxdrive" --pid "$pid" "$@"; }
running() { "$qxdrive" list | awk -v p="$pid" '$1 == p { found = 1 } END { exit !found }'; }
ended() { ! running; }
shown() { drive windows 2>/dev/null | grep "title=$1" | grep -q 'visible=1'; }
has_dialog() { drive dialog "$1" >/dev/null 2>&1; }
dialog_of() { drive dialog "$1" | awk '{ print $2 }'; }

# start PROGRAM TITLE [ARGUMENTS...]: starts it in the package folder, waits for its window.
start() {
    local program=$1 title=$2
    shift 2
    setsid "./$program" "$@" &
    pid=$!
    wait_for "$program to be drivable" running
    wait_for "$program's window ($title)" shown "$title"
    drive idle
}
# finish PROGRAM KEY: ends it with KEY and checks that it ended well.
finish() {
    drive key "$2" || true # it may end before it answers
    wait_for "$1 to end" ended
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" = 0 ] || fail "$1 ended with status $status"
}

start tutor 穹鍵輸入法教學軟體
drive answer ok # its question whether to leave
finish tutor F4

# The drill: its settings confirmed (kept as the learner's own), a few characters, then F4.
start drill '快 手 訓 練'
wait_for "the drill's settings dialog" has_dialog 練習設定
drive press "$(dialog_of 練習設定)" 1
drive idle
for c in 人 大 中; do drive text "$c"; done
drive idle
finish drill F4
[ -s "$XDG_DATA_HOME/qxtut/QXDRL.REC" ] || fail "the drill kept no settings in the learner's folder"

for p in keys:字根鍵位 split:拆字練習; do
    start "${p%%:*}" "${p#*:}"
    finish "${p%%:*}" F4
done

start guide 說明
finish guide ESCAPE

# The progress window's export: the save dialog opens in the documents folder, a bare name
# lands there.
start record '學 習 記 錄'
drive key F2 || true
wait_for "the export's save dialog" has_dialog 匯出學習記錄
dialog=$(dialog_of 匯出學習記錄)
controls=$(drive controls "$dialog")
# The folder's label (shortened when deep) ends in it; the saved file below shows it whole.
printf '%s\n' "$controls" | grep -q $'\t[^\t]*home/Documents\t' ||
    fail "the save dialog opened elsewhere than the documents folder: $controls"
name_field=$(printf '%s\n' "$controls" | awk -F'\t' '$2 == "EDIT" { sub(/^control /, "", $1); print $1; exit }')
[ -n "$name_field" ] || fail "the save dialog has no name field: $controls"
drive type "$dialog" "$name_field" for-teacher.csv
drive press "$dialog" 1
drive idle
[ -s "$HOME/Documents/for-teacher.csv" ] || fail "the export did not land in the documents folder"
drive answer ok >/dev/null 2>&1 || true
finish record F4

# setup: its dialog cancelled, and the question whether to stop answered yes.
setsid ./setup &
pid=$!
wait_for "setup to be drivable" running
any_dialog() { drive dialog >/dev/null 2>&1; }
wait_for "setup's dialog" any_dialog
drive answer yes
drive press "$(drive dialog | awk '{ print $2 }')" 2
finish setup ESCAPE

[ -s "$XDG_DATA_HOME/qxtut/history.txt" ] || fail "the drill's run was not kept in the history"
if [ -f "$work/msgbox.log" ] && grep -q '無法' "$work/msgbox.log"; then
    fail "a program could not do its work from a read-only folder"
fi
echo "$name: every program ran from a read-only package folder"
