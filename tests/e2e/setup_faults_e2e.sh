#!/usr/bin/env bash
# setup_faults_e2e.sh PACKAGE QXDRIVE - the built setup, headless, where installs go wrong or
# names are unusual: Chinese home and install folders, installed and removed again; a disk too
# small for the package, and a re-install onto a full disk; a file of the user's in the way.
# The disk is a small tmpfs, which needs the superuser; without one that part is skipped.
set -euo pipefail
package=$1
qxdrive=$2
name=setup_faults_e2e
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"

mounted=()
stop_programs() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    for m in "${mounted[@]}"; do umount "$m" 2>/dev/null || true; done
}
diagnose() { echo "message boxes:"; cat "$QX_MSGBOX_LOG" 2>/dev/null || true; }

mkdir -m 700 "$work/run"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run
export QX_BACKEND=headless QX_MSGBOX_LOG=$work/msgbox.log
cp -r "$package" "$work/src"

# propose PATH: setup's script proposes PATH (written in Big5).
propose() {
    local script=$work/src/setup.dat
    { grep -av '^INSTALLPATH=' "$script"; printf 'INSTALLPATH=%s\n' "$1" | iconv -f UTF-8 -t CP950; } >"$script.new"
    mv "$script.new" "$script"
}
# install_to PATH: setup proposes PATH and is answered OK.
install_to() {
    propose "$1"
    : >"$QX_MSGBOX_LOG"
    (cd "$work/src" && QX_AUTOMATION=1 exec ./setup) &
    pid=$!
    wait_for "setup $pid drivable" sh -c "\"$qxdrive\" --pid $pid idle >/dev/null 2>&1"
    "$qxdrive" --pid $pid key RETURN >/dev/null 2>&1 || true
    wait_for "setup $pid to end" sh -c "! kill -0 $pid 2>/dev/null"
    wait $pid || fail "setup ended with status $?"
    pid=
}
said() { grep -q "$1" "$QX_MSGBOX_LOG"; }
same_as_package() { diff -r -x uninstall.sh -x setup.lst -x setup.dat "$work/src" "$1" >/dev/null; }

# Chinese names: the default ~/qxtut under a home of 張三, and a folder 穹鍵 typed into the script.
export HOME=$work/張三
mkdir -p "$HOME"
for target in "~/qxtut" "$HOME/穹鍵"; do
    install_to "$target"
    folder=${target/#\~/$HOME}
    said "安裝完畢!" || fail "$target: no completion message"
    same_as_package "$folder" || fail "$target: installed tree differs"
    grep -q "^Path=$folder\$" "$XDG_DATA_HOME"/applications/*.desktop || fail "$target: launchers name another folder"
    sh "$folder/uninstall.sh" || fail "$target: the uninstall script failed"
    [ ! -e "$folder" ] || fail "$target: left after removal: $(ls -A "$folder")"
    ! ls "$XDG_DATA_HOME"/applications/*.desktop >/dev/null 2>&1 || fail "$target: launchers left"
done

# A file of the user's under a package file's name is kept aside, said, and kept at removal.
mkdir -p "$HOME/qxtut"
echo "the user's own" >"$HOME/qxtut/W2000.TXT"
install_to "~/qxtut"
said "安裝完畢!" || fail "no completion message over the user's file"
said "W2000.TXT.user" || fail "the kept file is not named"
[ "$(cat "$HOME/qxtut/W2000.TXT.user")" = "the user's own" ] || fail "the user's file was not kept"
cmp -s "$HOME/qxtut/W2000.TXT" "$work/src/W2000.TXT" || fail "the package's file was not installed"
sh "$HOME/qxtut/uninstall.sh"
[ "$(ls -A "$HOME/qxtut")" = W2000.TXT.user ] || fail "left after removal: $(ls -A "$HOME/qxtut")"

# A disk too small, and a full one under an earlier install.
disk=$work/disk
mkdir "$disk"
size=$(du -sk "$work/src" | cut -f1) # the package, in KiB: a disk of half of it is too small
if ! mount -t tmpfs -o size=$((size / 2))k tmpfs "$disk" 2>/dev/null; then
    echo "$name: no tmpfs can be mounted here (not the superuser); the full-disk runs are skipped"
    echo "$name: ok"
    exit 0
fi
mounted+=("$disk")
install_to "$disk/qxtut"
said "無法複製.*磁碟空間不足" || fail "a full disk was not reported with the file and the reason"
said "安裝失敗!" || fail "no failure message"
! said "安裝完畢!" || fail "a failed install was reported as complete"
[ ! -e "$disk/qxtut" ] || fail "a failed install left: $(ls -A "$disk/qxtut" | head)"
[ ! -e "$disk/qxtut.qxnew" ] || fail "a failed install left its staging folder"

umount "$disk"

# A disk with room for the copy and nothing more, then for the copy and the manifest: the
# install fails, says what could not be written, and removes everything it wrote.
propose "$disk/qxtut"
pages=$(find "$work/src" -type f -printf '%s\n' | awk '{ p += int(($1 + 4095) / 4096) } END { print p }')
for extra in 0 1; do
    mount -t tmpfs -o size=$(((pages + extra) * 4))k tmpfs "$disk"
    install_to "$disk/qxtut"
    said "無法寫入 .*磁碟空間不足" || fail "+$extra pages: the file that could not be written is not named"
    said "已全部移除" || fail "+$extra pages: the removal is not reported"
    ! said "安裝完畢!" || fail "+$extra pages: an install without its uninstaller was reported as complete"
    [ ! -e "$disk/qxtut" ] || fail "+$extra pages: the failed install left: $(ls -A "$disk/qxtut" | head)"
    [ ! -e "$disk/qxtut.qxnew" ] || fail "+$extra pages: the failed install left its staging folder"
    ! ls "$XDG_DATA_HOME"/applications/*.desktop >/dev/null 2>&1 || fail "+$extra pages: launchers left"
    umount "$disk"
done

mount -t tmpfs -o size=$((size + size / 2))k tmpfs "$disk"
install_to "$disk/qxtut"
said "安裝完畢!" || fail "the first install onto the small disk failed"
find "$disk/qxtut" -type f -exec md5sum {} + | sort >"$work/before"
dd if=/dev/zero of="$disk/filler" bs=64k 2>/dev/null || true # the disk is full now
install_to "$disk/qxtut"
said "磁碟空間不足" || fail "a re-install onto a full disk was not reported"
! said "安裝完畢!" || fail "a failed re-install was reported as complete"
find "$disk/qxtut" -type f -exec md5sum {} + | sort >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the earlier install was changed by the failed one"
echo "$name: ok"
