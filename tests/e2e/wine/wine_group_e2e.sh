#!/bin/bash
# wine_group_e2e.sh WINDOWS_PACKAGE QXWINCTL
# Run under an X server (xvfb-run), with WINEPREFIX set to the shared prefix.
#
# The program group as a learner uses it, under Wine with the Big5 code page: setup.exe
# installs into C:\穹鍵 練功 (a blank and Chinese characters), and each of the group's seven
# program items, started from another folder as the shell starts a shortcut, opens its program
# on the installed pack (each finds its QXTUT.INI only when it runs in the install folder):
# the menu, the root-key lesson, the rules lesson, the drill's settings, the decomposition
# lesson, the record and the help. Then the group's 移除 item removes the install: after Yes, the group, the
# uninstall entry and the installed files are gone.
set -euo pipefail
windows=$1 qxwinctl=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_common.sh"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

readonly TITLE=穹鍵輸入法教學軟體安裝程式 GROUP=穹鍵輸入法教學軟體 TARGET='C:\穹鍵 練功'
readonly ROOT='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
readonly F4=0x73 ESC=0x1B ENTER=0x0D
programs=$(run_wine cmd /c echo %APPDATA% | tr -d '\r')\\Microsoft\\Windows\\Start\ Menu\\Programs
group_dir=$(run_wine winepath -u "$programs\\$GROUP" | tr -d '\r')
target=$(run_wine winepath -u "$TARGET" | tr -d '\r')
package_keys() { run_wine reg query "$ROOT" | tr -d '\r' | grep -a '\\QXTUT' || true; }
rm -rf "$target" # left by an earlier attempt in this prefix

# setup proposes the target, written into its script in Big5, and is answered OK.
dist=$work/dist
cp -r "$windows/." "$dist/"
{
    grep -av '^INSTALLPATH=' "$windows/setup.dat"
    printf 'INSTALLPATH=%s\r\n' "$TARGET" | iconv -f UTF-8 -t CP950
} >"$dist/setup.dat"
(cd "$dist" && exec "${wine_env[@]}" "$wine" setup.exe) &
pids+=($!)
ctl -c '#32770' wait "$TITLE" shown 60 || fail "no setup dialog"
ctl -c '#32770' key "$TITLE" $ENTER
ctl -c '#32770' says "$TITLE" 安裝完畢! 60 || fail "no completion message"
ctl -c '#32770' key "$TITLE" $ENTER
ctl -c QXINSTA wait "$TITLE" gone 10 || fail "setup did not end"
wait "${pids[-1]}" || fail "setup ended with an error"
[ -f "$target/tutor.exe" ] || fail "nothing installed in $TARGET"
echo "wine_group_e2e: installed into $TARGET"

# launch ITEM: the item's shortcut started from the work folder, as the shell starts it.
launch() {
    [ -f "$group_dir/$1.lnk" ] || fail "no item $1 in the program group"
    (cd "$work" && exec "${wine_env[@]}" "$wine" start /unix "$group_dir/$1.lnk") &
    pids+=($!)
}
# item:window:class:key - the item opens the window of that title and class, and the key ends
# it. A program that cannot find its pack says so in a message box of its title instead.
for entry in "$GROUP:$GROUP:$GROUP:$F4" 字根鍵位:字根鍵位:字根鍵位:$F4 取碼規則:取碼規則:取碼規則:$F4 \
    "快手訓練:練習設定:#32770:$ESC" \
    拆字練習:拆字練習:拆字練習:$F4 "學習記錄:學 習 記 錄:學 習 記 錄:$F4" 說明與查碼:說明：查碼:說明:$ESC; do
    IFS=: read -r item window class key <<<"$entry"
    classed=(-c "$class")
    launch "$item"
    if ! ctl "${classed[@]}" wait "$window" shown 60; then
        said=$(ctl -c '#32770' says "$window" - 0 2>&1 || true)
        fail "the item $item did not open $window, its program does not run in $TARGET: $said"
    fi
    ctl "${classed[@]}" key "$window" "$key"
    if [ "$item" = "$GROUP" ]; then # the menu asks before it ends
        ctl -c '#32770' wait "$GROUP" shown 10 || fail "F4 did not ask before ending the menu"
        ctl -c '#32770' key "$GROUP" $ENTER
    fi
    ctl "${classed[@]}" wait "$window" gone 10 || fail "the program of $item did not end"
    echo "wine_group_e2e: the item $item opened $window"
done

# The group's 移除 item: the question, Yes (its default button); then everything goes.
launch "移除$GROUP"
ctl -c '#32770' wait "$GROUP" shown 60 || fail "the item 移除$GROUP asked nothing"
ctl -c '#32770' key "$GROUP" $ENTER
for _ in $(seq 150); do
    # A message that the removal is done, where setup shows one, is answered.
    ctl -c '#32770' wait "$TITLE" shown 0 2>/dev/null && ctl -c '#32770' key "$TITLE" $ENTER
    [ -e "$group_dir" ] || [ -e "$target/setup.exe" ] || break
    sleep 0.2
done
[ ! -e "$group_dir" ] || fail "the program group is still there"
# Wine's command interpreter keeps the batch file open, so the folder itself may stay, empty.
if [ -e "$target" ]; then
    [ -z "$(ls -A "$target")" ] || fail "left in $TARGET: $(ls -A "$target")"
fi
[ -z "$(package_keys)" ] || fail "the uninstall entry is still there: $(package_keys)"
echo "wine_group_e2e: ok"
