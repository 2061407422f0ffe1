#!/usr/bin/env bash
# setup_e2e.sh PACKAGE QXDRIVE [SCREENSHOTS] - installs a copy of the package folder with the
# built setup, headless, in temporary XDG folders, and removes it again with the uninstall
# script: the installed tree, the menu launchers, the registry store, the script, the installed
# tutor started from its launcher, and a removal that keeps the user's own file.
set -euo pipefail
package=$1
qxdrive=$2
shots=${3:-}

tmp=$(mktemp -d /tmp/qxsetup-e2e-XXXXXX)
trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run
export QX_BACKEND=headless QX_MSGBOX_LOG=$tmp/msgbox.log
mkdir -p "$HOME"
fail() { echo "setup_e2e: $*" >&2; exit 1; }

# A copy of the package with a dot folder that must not be installed.
cp -r "$package" "$tmp/src"
mkdir -p "$tmp/src/.cache" && echo x > "$tmp/src/.cache/junk"
install=$HOME/qxtut

# A key that ends the program: its reply may be lost when the process goes first, so only the
# program's own end is checked.
final_key() { "$qxdrive" --pid "$1" key "$2" || true; }

# Waits until a started program can be driven, then until it is idle.
drive_ready() {
    for _ in $(seq 100); do
        "$qxdrive" --pid "$1" idle >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "program $1 never became drivable"
}
wait_exit() {
    for _ in $(seq 200); do
        kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
        sleep 0.05
    done
    fail "program $1 did not end"
}

# Escape in the setup dialog, and Yes to the question that follows: nothing is installed.
(cd "$tmp/src" && QX_AUTOMATION=1 exec ./setup) &
pid=$!
drive_ready $pid
final_key $pid ESCAPE
wait_exit $pid || fail "setup ended with an error after a cancel"
pid=
grep -q "確定要結束安裝嗎？" "$QX_MSGBOX_LOG" || fail "no quit question"
[ ! -e "$install" ] || fail "a cancelled setup installed something"

(cd "$tmp/src" && QX_AUTOMATION=1 exec ./setup) &
pid=$!
drive_ready $pid
[ -n "$shots" ] && "$qxdrive" --pid $pid screenshot "$shots/setup_dialog.png"
final_key $pid RETURN # OK: the proposed ~/qxtut
status=0
wait_exit $pid || status=$?
pid=
[ $status -eq 0 ] || fail "setup ended with $status"
grep -q "安裝完畢!" "$QX_MSGBOX_LOG" || fail "no completion message: $(cat "$QX_MSGBOX_LOG")"

# The installed tree is the package without its dot folder, plus the uninstall files.
diff -r -x .cache -x uninstall.sh -x setup.lst "$tmp/src" "$install" || fail "installed tree differs"
[ ! -e "$install/.cache" ] || fail "a dot folder was installed"
[ "$(wc -l < "$install/setup.lst")" -eq "$(cd "$tmp/src" && find . -path ./.cache -prune -o -type f -print | wc -l)" ] ||
    fail "the manifest does not list every installed file"
head -2 "$install/uninstall.sh" | tail -1 | grep -qx "'$install/setup' /u" || fail "uninstall script: $(cat "$install/uninstall.sh")"

# The menu: a folder with a launcher per item and one for the removal.
ls "$XDG_CONFIG_HOME"/menus/applications-merged/*.menu >/dev/null || fail "no menu folder"
launchers=("$XDG_DATA_HOME"/applications/*.desktop)
[ ${#launchers[@]} -eq 8 ] || fail "expected 8 launchers, found ${#launchers[@]}"
removal=$(grep -l "^Name=移除穹鍵輸入法教學軟體$" "${launchers[@]}") || fail "no removal launcher"
# The removal launcher shows setup's icon and says what it does, and runs in the install folder.
grep -q "^Icon=." "$removal" || fail "removal launcher: no icon: $(cat "$removal")"
grep -q "^Comment=.*移除" "$removal" || fail "removal launcher: no comment: $(cat "$removal")"
grep -qx "Path=$install" "$removal" || fail "removal launcher runs elsewhere"
# Every program of the package, in the install folder, with its own window class and comment.
icons=()
for item in 穹鍵輸入法教學軟體:tutor 字根鍵位:keys 快手訓練:drill 取碼規則:rules 拆字練習:split \
    學習記錄:record 說明與查碼:guide; do
    program=${item#*:}
    launcher=$(grep -l "^Name=${item%%:*}$" "${launchers[@]}") || fail "no launcher for $program"
    grep -qx "Exec=\"$install/$program\"" "$launcher" || fail "$program launcher: $(cat "$launcher")"
    grep -qx "Path=$install" "$launcher" || fail "$program launcher runs elsewhere"
    grep -qx "StartupWMClass=qxtut-$program" "$launcher" || fail "$program launcher: no window class"
    grep -q "^Comment=." "$launcher" || fail "$program launcher: no comment"
    # Each its own icon: the 32 px pictures of no two launchers alike.
    icon=$(sed -n 's/^Icon=//p' "$launcher")
    png="$XDG_DATA_HOME/icons/hicolor/32x32/apps/$icon.png"
    [ -f "$png" ] || fail "$program launcher: no 32 px icon"
    pixels=$(convert "$png" rgba:- | md5sum | cut -d' ' -f1)
    for seen in "${icons[@]}"; do
        [ "${seen#*=}" != "$pixels" ] || fail "$program shows the icon of ${seen%%=*}"
    done
    icons+=("$program=$pixels")
done
tutor_launcher=$(grep -l "^Name=穹鍵輸入法教學軟體$" "${launchers[@]}")
# The menu's comment names the input method the pack teaches, as its settings do.
method=$(sed -n 's/^InputMethod=//p' "$install/QXTUT.INI" | iconv -f CP950 -t UTF-8 | tr -d '\r')
[ -n "$method" ] || fail "no InputMethod in the installed QXTUT.INI"
grep -q "^Comment=$method" "$tutor_launcher" || fail "tutor launcher's comment does not name $method"
# Each program's icon, at every size menus use.
tutor_icon=$(sed -n 's/^Icon=//p' "$tutor_launcher")
[ -n "$tutor_icon" ] || fail "tutor launcher: no icon"
for size in 16 22 24 32 48 64; do
    png="$XDG_DATA_HOME/icons/hicolor/${size}x$size/apps/$tutor_icon.png"
    [ "$(identify -format %wx%h "$png" 2>/dev/null)" = "${size}x$size" ] || fail "no $size px icon at $png"
done
# The desktop's validator finds nothing wrong with any file written.
for file in "${launchers[@]}" "$XDG_DATA_HOME"/desktop-directories/*.directory; do
    said=$(desktop-file-validate "$file" 2>&1) || fail "$file: $said"
    [ -z "$said" ] || fail "$file: $said"
done

# The registry store holds the uninstall entry.
grep -q 'Uninstall\\QXTUT-[0-9a-f]*\]$' "$XDG_CONFIG_HOME/qxwin/registry" || fail "no uninstall key"
# The command line quoted (the store writes a quote as %22).
grep -qxF "\"UninstallString\"=sz:\"%22$install/uninstall.sh%22\"" "$XDG_CONFIG_HOME/qxwin/registry" ||
    fail "wrong UninstallString: $(grep UninstallString "$XDG_CONFIG_HOME/qxwin/registry")"

# The installed tutor, started with its launcher's command in its launcher's folder, draws its
# window (more colours than a blank picture's one). Its single-item entry may start the drill at
# once, and the menu hides meanwhile: its window is taken by handle, whatever it shows.
if [ -x "$install/tutor" ]; then
    exec_line=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$tutor_launcher")
    path_line=$(sed -n 's/^Path=//p' "$tutor_launcher")
    (cd "$path_line" && QX_AUTOMATION=1 exec "$exec_line") &
    pid=$!
    drive_ready $pid
    handle=$("$qxdrive" --pid $pid windows | sed -n 's/^window \([0-9]*\) .*title=穹鍵輸入法教學軟體.*/\1/p')
    [ -n "$handle" ] || fail "tutor made no main window"
    "$qxdrive" --pid $pid screenshot "$tmp/tutor.png" "$handle"
    # End the lesson the menu may have started, then the menu.
    pkill -P $pid 2>/dev/null || true
    kill $pid; wait $pid 2>/dev/null || true
    pid=
    colours=$(identify -format %k "$tmp/tutor.png") || fail "no picture of tutor's window"
    [ "$colours" -gt 2 ] || fail "tutor drew nothing ($colours colours)"
else
    echo "setup_e2e: the package has no tutor yet; its launcher was checked, not started"
fi

# Removal through the script: the question is answered Yes (its default button).
echo "the user's own" > "$install/notes.txt"
sh "$install/uninstall.sh"
grep -q "確定要移除嗎?" "$QX_MSGBOX_LOG" || fail "no uninstall question"
[ "$(ls -A "$install")" = notes.txt ] || fail "left after removal: $(ls -A "$install")"
ls "$XDG_DATA_HOME"/applications/*.desktop >/dev/null 2>&1 && fail "launchers left"
grep -q 'QXTUT' "$XDG_CONFIG_HOME/qxwin/registry" && fail "uninstall key left"

# Without a file of the user's, the removal leaves no folder behind.
rm "$install/notes.txt"
(cd "$tmp/src" && QX_AUTOMATION=1 exec ./setup) &
pid=$!
drive_ready $pid
final_key $pid RETURN
wait_exit $pid
pid=
sh "$install/uninstall.sh"
[ ! -e "$install" ] || fail "install folder left: $(ls -A "$install")"
# Nor any folder of the menu's own, the icons' included; the user's folders stay.
for made in "$XDG_CONFIG_HOME/menus" "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/icons" \
            "$XDG_DATA_HOME/desktop-directories"; do
    [ ! -e "$made" ] || fail "left after removal: $made"
done
echo "setup_e2e: ok"
