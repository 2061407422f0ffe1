#!/bin/bash
# wine_setup_e2e.sh WINDOWS_PACKAGE QXWINCTL
# Run under an X server (with_xvfb.sh), with WINEPREFIX set to the shared prefix.
#
# setup.exe of the Windows build under Wine with the Big5 code page, started in a copy of the
# distribution folder whose name ends in 功 (Big5 A5 5C, the separator's byte as its trail byte,
# which the source path keeps whole): OK to the proposed C:\QXTUT, the copy, the program group through the
# shell's DDE "PROGMAN" service, the uninstall entry in the registry, "安裝完畢!". Then
# uninstall.bat, as the uninstall entry runs it: setup.exe /u asks "確定要移除嗎?", Yes removes
# the group, the key and the installed files, and the batch file setup.exe itself and the
# folder.
set -euo pipefail
windows=$1 qxwinctl=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_common.sh"
# Wine's shell would also write launchers for the host's desktop menu: not from a test.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

readonly TITLE=穹鍵輸入法教學軟體安裝程式 GROUP=穹鍵輸入法教學軟體
readonly KEY='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\QXTUT'
target=$WINEPREFIX/drive_c/QXTUT
rm -rf "$target" # left by an earlier attempt in this prefix
programs=$(run_wine cmd /c echo %APPDATA% | tr -d '\r')\\Microsoft\\Windows\\Start\ Menu\\Programs
group_dir=$(run_wine winepath -u "$programs\\$GROUP" | tr -d '\r')

dist=$work/練功
cp -r "$windows/." "$dist/"
(cd "$dist" && exec "${wine_env[@]}" "$wine" setup.exe) &
pids+=($!)
ctl -c '#32770' wait "$TITLE" shown 60 || fail "no setup dialog"
ctl -c '#32770' key "$TITLE" 0x0D # OK to C:\QXTUT
ctl -c '#32770' says "$TITLE" 安裝完畢! 60 || fail "no completion message"
ctl -c '#32770' key "$TITLE" 0x0D
ctl -c QXINSTA wait "$TITLE" gone 10 || fail "setup did not end"
wait "${pids[0]}" || fail "setup ended with an error"

# Every file of the distribution folder, byte for byte, and the uninstall entry.
(cd "$dist" && find . -type f | sort) > "$work/dist.list"
(cd "$target" && find . -type f | sort) > "$work/installed.list"
diff <(printf '%s\n' ./setup.lst ./uninstall.bat | cat - "$work/dist.list" | sort) \
    "$work/installed.list" || fail "the installed files are not the distribution folder's"
while read -r f; do
    cmp -s "$dist/$f" "$target/$f" || fail "$f was not copied whole"
done < "$work/dist.list"
[ "$(tr -d '\r' < "$target/uninstall.bat" | head -1)" = '@C:\QXTUT\setup.exe /u' ] ||
    fail "uninstall.bat does not start setup.exe /u: $(cat "$target/uninstall.bat")"
run_wine reg query "$KEY" /v UninstallString | tr -d '\r' | grep -q 'C:\\QXTUT\\uninstall.bat' ||
    fail "no uninstall entry in the registry"
[ -d "$group_dir" ] || fail "no program group at $group_dir"
for item in "$GROUP" 快手訓練 "移除$GROUP"; do
    [ -f "$group_dir/$item.lnk" ] || fail "no item $item in the program group"
done
echo "wine_setup_e2e: installed into C:\\QXTUT with its group and uninstall entry"

# The removal as the uninstall entry runs it.
(cd "$work" && exec "${wine_env[@]}" "$wine" cmd /c 'C:\QXTUT\uninstall.bat') &
pids+=($!)
ctl -c '#32770' says "$GROUP" 確定要移除嗎? 60 || fail "no removal question"
ctl -c '#32770' key "$GROUP" 0x0D # Yes, the default button
wait "${pids[1]}" || fail "uninstall.bat ended with an error"
# Windows' command interpreter reopens a batch file for every line, so the script's last line
# removes the folder the script lies in; Wine's keeps the script open until it ends, and the
# folder stays, empty.
if [ -e "$target" ]; then
    [ -z "$(ls -A "$target")" ] || fail "left in C:\\QXTUT: $(ls -A "$target")"
    echo "wine_setup_e2e: every installed file removed; C:\\QXTUT left empty (Wine's cmd holds the script)"
fi
[ ! -e "$group_dir" ] || fail "the program group is still there"
if run_wine reg query "$KEY" >/dev/null 2>&1; then fail "the uninstall entry is still there"; fi
echo "wine_setup_e2e: ok"
