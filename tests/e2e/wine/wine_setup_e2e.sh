#!/bin/bash
# wine_setup_e2e.sh WINDOWS_PACKAGE QXWINCTL
# Run under an X server (xvfb-run), with WINEPREFIX set to the shared prefix.
#
# setup.exe of the Windows build under Wine with the Big5 code page, started in a copy of the
# distribution folder whose name ends in 功 (Big5 A5 5C, the separator's byte as its trail byte,
# which the source path keeps whole), into three folders in turn: the proposed C:\QXTUT, one with
# a blank (C:\QX TUT) and one with Chinese characters (C:\穹鍵練功). Each time: the copy, the
# program group through the shell's DDE "PROGMAN" service with every shortcut running its
# program in the install folder, an uninstall entry of its own in the registry whose command
# line and uninstall.bat quote the program, "安裝完畢!". Then the removal, once each way a
# learner starts it: uninstall.bat, the entry's UninstallString through Wine's uninstaller, and
# the group's 移除 item. setup.exe /u asks "確定要移除嗎?", Yes removes the group, the entry and
# the installed files, and the batch file setup.exe itself and the folder. And a removal that
# cannot run (setup.exe gone) leaves every file and the entry, and says so.
set -euo pipefail
windows=$1 qxwinctl=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_common.sh"
# Wine's shell would also write launchers for the host's desktop menu: not from a test.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

readonly TITLE=穹鍵輸入法教學軟體安裝程式 GROUP=穹鍵輸入法教學軟體
readonly ROOT='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
programs=$(run_wine cmd /c echo %APPDATA% | tr -d '\r')\\Microsoft\\Windows\\Start\ Menu\\Programs
group_dir=$(run_wine winepath -u "$programs\\$GROUP" | tr -d '\r')
# The group's items: name, then the program it starts.
items=("$GROUP:tutor.exe" 字根鍵位:keys.exe 快手訓練:drill.exe 拆字練習:split.exe
    學習記錄:record.exe 說明與查碼:guide.exe "移除$GROUP:uninstall.bat")

dist=$work/練功
cp -r "$windows/." "$dist/"
(cd "$dist" && find . -type f | sort) >"$work/dist.list"

# The uninstall keys of the package, one a line.
package_keys() { run_wine reg query "$ROOT" | tr -d '\r' | grep -a '\\QXTUT' || true; }
value() { run_wine reg query "$1" /v "$2" | iconv -c -f CP950 -t UTF-8 | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"; }
lower() { tr 'A-Z' 'a-z'; }

# install TARGET: setup proposes TARGET (a Windows path, written into its script in Big5) and is
# answered OK; the install is complete and whole.
install() {
    local target=$1 unix
    unix=$(run_wine winepath -u "$target" | tr -d '\r')
    rm -rf "$unix" # left by an earlier attempt in this prefix
    { grep -av '^INSTALLPATH=' "$dist/setup.dat"; printf 'INSTALLPATH=%s\r\n' "$target" | iconv -f UTF-8 -t CP950; } >"$work/setup.dat"
    cp "$work/setup.dat" "$dist/setup.dat"
    (cd "$dist" && exec "${wine_env[@]}" "$wine" setup.exe) &
    local pid=$!
    pids+=($pid)
    ctl -c '#32770' wait "$TITLE" shown 60 || fail "$target: no setup dialog"
    ctl -c '#32770' key "$TITLE" 0x0D # OK to the proposed folder
    ctl -c '#32770' says "$TITLE" 安裝完畢! 60 || fail "$target: no completion message"
    ctl -c '#32770' key "$TITLE" 0x0D
    ctl -c QXINSTA wait "$TITLE" gone 10 || fail "$target: setup did not end"
    wait $pid || fail "$target: setup ended with an error"

    # Every file of the distribution folder, byte for byte, and the uninstall files.
    (cd "$unix" && find . -type f | sort) >"$work/installed.list"
    diff <(printf '%s\n' ./setup.lst ./uninstall.bat | cat - "$work/dist.list" | sort) \
        "$work/installed.list" || fail "$target: the installed files are not the distribution folder's"
    while read -r f; do
        [ "$f" = ./setup.dat ] || cmp -s "$dist/$f" "$unix/$f" || fail "$target: $f was not copied whole"
    done <"$work/dist.list"
    # uninstall.bat and the entry's command line name their program in quotes.
    local first
    first=$(iconv -f CP950 -t UTF-8 <"$unix/uninstall.bat" | tr -d '\r' | head -1)
    [ "$first" = "@\"$target\\setup.exe\" /u" ] || fail "$target: uninstall.bat starts with: $first"
    key=$(package_keys)
    [ "$(printf '%s\n' "$key" | wc -l)" -eq 1 ] || fail "$target: uninstall entries: $key"
    [ "$(value "$key" UninstallString)" = "\"$target\\uninstall.bat\"" ] ||
        fail "$target: UninstallString is $(value "$key" UninstallString)"
    # Every shortcut starts its program in the install folder.
    [ -d "$group_dir" ] || fail "$target: no program group at $group_dir"
    for item in "${items[@]}"; do
        local link=$group_dir/${item%%:*}.lnk fields
        [ -f "$link" ] || fail "$target: no item ${item%%:*} in the program group"
        fields=$(python3 "$here/lnk_fields.py" "$link" | lower)
        [ "$fields" = "$(printf '%s\n%s' "$target\\${item#*:}" "$target" | lower)" ] ||
            fail "$target: ${item%%:*} runs $(printf '%s' "$fields" | tr '\n' ' ')"
    done
    echo "wine_setup_e2e: installed into $target with its group and uninstall entry"
}

# removed TARGET: nothing of the install is left.
removed() {
    local target=$1 unix
    unix=$(run_wine winepath -u "$target" | tr -d '\r')
    # Windows' command interpreter reopens a batch file for every line, so the script's last
    # line removes the folder the script lies in; Wine's keeps the script open until it ends,
    # and the folder stays, empty.
    if [ -e "$unix" ]; then
        [ -z "$(ls -A "$unix")" ] || fail "$target: left after removal: $(ls -A "$unix")"
    fi
    [ ! -e "$group_dir" ] || fail "$target: the program group is still there"
    [ -z "$(package_keys)" ] || fail "$target: the uninstall entry is still there: $(package_keys)"
    echo "wine_setup_e2e: $target removed"
}

# gone_in TARGET: waits until the batch file, which the system started on its own, has deleted
# setup.exe (at most 20 s).
gone_in() {
    local unix
    unix=$(run_wine winepath -u "$1" | tr -d '\r')
    for _ in $(seq 100); do [ -e "$unix/setup.exe" ] || return 0; sleep 0.2; done
}

# answer_yes TARGET: the removal question, which names the folder, answered Yes (its default
# button).
answer_yes() {
    local question
    question=$(printf '確定要移除嗎?\n\n將移除安裝在 %s 的程式和檔案，以及它的程式群組。\n%s' "$1" \
        您的學習記錄和設定會保留，不會刪除。)
    ctl -c '#32770' says "$GROUP" "$question" 60 || fail "$1: no removal question"
    ctl -c '#32770' key "$GROUP" 0x0D
    ctl -c '#32770' says "$TITLE" 移除完畢! 60 || fail "no message that the removal is done"
    ctl -c '#32770' key "$TITLE" 0x0D
}

# 1. The proposed folder, removed by uninstall.bat.
install 'C:\QXTUT'
(cd "$work" && exec "${wine_env[@]}" "$wine" cmd /c 'C:\QXTUT\uninstall.bat') &
pids+=($!)
answer_yes 'C:\QXTUT'
wait "${pids[-1]}" || fail "uninstall.bat ended with an error"
removed 'C:\QXTUT'

# 2. A folder with a blank: first a removal that cannot run (setup.exe is gone), which keeps
# everything and says so; then the removal through the entry's command line, as the system's
# list of programs starts it.
install 'C:\QX TUT'
unix=$(run_wine winepath -u 'C:\QX TUT' | tr -d '\r')
mv "$unix/setup.exe" "$work/setup.exe.aside"
# The console speaks the code page, Big5.
said=$(cd "$unix" && "${wine_env[@]}" "$wine" cmd /c uninstall.bat </dev/null 2>&1 | iconv -c -f CP950 -t UTF-8 | tr -d '\r') && status=0 || status=$?
[ "$status" -ne 0 ] || fail "a removal without setup.exe ended as done"
grep -aq '無法執行移除程式' <<<"$said" || fail "a removal that cannot run does not say so: $said"
(cd "$unix" && find . -type f | sort) >"$work/left.list"
diff <(grep -v '^./setup.exe$' "$work/installed.list") "$work/left.list" ||
    fail "a removal that cannot run deleted files"
[ -n "$(package_keys)" ] || fail "a removal that cannot run deleted the uninstall entry"
[ -d "$group_dir" ] || fail "a removal that cannot run deleted the group"
mv "$work/setup.exe.aside" "$unix/setup.exe"
key=$(package_keys)
(cd "$work" && exec "${wine_env[@]}" "$wine" uninstaller --remove "${key##*\\}") &
pids+=($!)
answer_yes 'C:\QX TUT'
wait "${pids[-1]}" || true # the uninstaller's own status is Wine's
gone_in 'C:\QX TUT'
removed 'C:\QX TUT'

# 3. A folder with Chinese characters, removed through the group's 移除 item.
install 'C:\穹鍵練功'
(cd "$work" && exec "${wine_env[@]}" "$wine" start /wait /unix "$group_dir/移除$GROUP.lnk") &
pids+=($!)
answer_yes 'C:\穹鍵練功'
wait "${pids[-1]}" || true
gone_in 'C:\穹鍵練功'
removed 'C:\穹鍵練功'
echo "wine_setup_e2e: ok"
