#!/usr/bin/env bash
# deb_fresh.sh PACKAGE VERSION QXDRIVE - the Debian package on a bare Debian 12 made with
# mmdebstrap: `apt-get install ./qxtut_*.deb` resolves its dependencies; `qxtut` starts the
# lesson menu headless; every menu entry's Exec line, run in its Path, starts its program; a
# learner's drill run is kept; setup makes a teacher's copy in the home folder that runs;
# `apt-get purge qxtut` leaves nothing of the package under /usr and keeps the learner's record
# and copy. Needs root (chroot, mounts) and the Debian archive.
set -euo pipefail
package=$(realpath "$1") version=$2 qxdrive=$(realpath "$3")
top=$(realpath "$(dirname "$0")/../..")
name=deb_fresh
say() { echo "$name: $*"; }
fail() { echo "$name: FAILED: $*" >&2; exit 1; }

if [ "$(id -u)" != 0 ]; then
    echo "$name: NOT RUN: making a bare Debian 12 needs root (chroot and mounts)" >&2
    exit 77
fi
for t in mmdebstrap:mmdebstrap dpkg-shlibdeps:dpkg-dev convert:imagemagick; do
    command -v "${t%%:*}" >/dev/null && continue
    apt-get update -qq >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${t#*:}" >/dev/null
done

work=$(mktemp -d -t deb_fresh.XXXXXX)
root="$work/root"
mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
started=$(date +%s)

deb=$("$top/packaging/deb/make_deb.sh" "$package" "$version" "$work")
mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian
say "making a bare Debian 12 from $mirror"
mmdebstrap --quiet --variant=apt bookworm "$root" \
    "deb $mirror bookworm main" "deb $mirror bookworm-updates main" >/dev/null ||
    fail "mmdebstrap could not make the bare system"
for m in proc sys dev dev/pts; do
    mkdir -p "$root/$m"
    mount --bind "/$m" "$root/$m"
    mounted+=("$root/$m")
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$root/tmp/"
install -m 755 "$qxdrive" "$root/usr/local/bin/qxdrive"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8 "$@"; }
snapshot() { find "$root/usr" -path "$root/usr/local/bin/qxdrive" -prune -o -print | sed "s|^$root||" | sort; }

say "installing $(basename "$deb")"
in_root apt-get update -qq >/dev/null
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get install did not resolve"; }
in_root dpkg-query -W -f='${Status}' qxtut | grep -q 'install ok installed' || fail "qxtut is not installed"
installed_at=$(date +%s)
in_root dpkg-query -L qxtut >"$work/listed"
grep -q '^/usr/lib/qxtut/tutor$' "$work/listed" || fail "dpkg does not list the package's programs"
snapshot >"$work/usr-installed"

# The learner: an ordinary user, whose home keeps the record.
in_root useradd --create-home --shell /bin/bash learner
cat >"$root/tmp/as_learner.sh" <<'LEARNER'
#!/bin/bash
# Runs the checks as the learner: every program headless, driven through its automation socket.
set -euo pipefail
export HOME=/home/learner XDG_RUNTIME_DIR=/tmp/learner-run QX_BACKEND=headless QX_AUTOMATION=1
export QX_MSGBOX_LOG=/tmp/learner-msgbox.log
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_RUNTIME_DIR/qxwin"
fail() { echo "deb_fresh: FAILED: $*" >&2; [ ! -f "$QX_MSGBOX_LOG" ] || sed 's/^/  message box: /' "$QX_MSGBOX_LOG" >&2; exit 1; }
running() { qxdrive list | awk -v p="$1" '$1 == p { found = 1 } END { exit !found }'; }
wait_for() {
    local what=$1; shift
    for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
    fail "gave up waiting: $what"
}
window() { qxdrive --pid "$1" windows 2>/dev/null | grep -q 'visible=1' || qxdrive --pid "$1" dialog >/dev/null 2>&1; }
# start_checked WHAT COMMAND...: starts it, waits for a window of it, then ends it.
start_checked() {
    local what=$1 pid; shift
    setsid "$@" &
    pid=$!
    wait_for "$what to be drivable" running "$pid"
    wait_for "a window of $what" window "$pid"
    kill -- -"$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "deb_fresh: $what started"
}

cd "$HOME"
qxtut --help | grep -q '^Usage: qxtut' || fail "qxtut --help"
qxtut --version | grep -q '^tutor (qxtut) ' || fail "qxtut --version"
# qxtut: the lesson menu, ended as a learner ends it (F4, and yes to leaving), with status 0.
setsid qxtut &
pid=$!
menu() { qxdrive --pid "$pid" windows 2>/dev/null | grep 'title=穹鍵輸入法教學軟體' | grep -q 'visible=1'; }
wait_for "qxtut to be drivable" running "$pid"
wait_for "qxtut's lesson menu" menu
qxdrive --pid "$pid" answer ok
qxdrive --pid "$pid" key F4 || true
ended() { ! running "$pid"; }
wait_for "qxtut to end" ended
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "qxtut ended with status $status"
echo "deb_fresh: qxtut showed the lesson menu and ended"
qxdrive list | grep -q . && fail "a program outlived its test"

for entry in /usr/share/applications/io.github.qxtut.*.desktop; do
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    path=$(sed -n 's/^Path=//p' "$entry")
    [ -n "$exec_line" ] && [ -d "$path" ] || fail "$entry: no Exec or no Path folder"
    (cd "$path" && start_checked "$(basename "$entry")" $exec_line)
done

grep -q '已安裝在這部電腦的系統裡' "$QX_MSGBOX_LOG" ||
    fail "setup did not say that the package is installed system-wide"

# setup from the installed copy: its offer taken (the message box's default, yes), its dialog
# confirmed, a teacher's copy made in ~/qxtut that runs on its own.
cd /usr/share/qxtut
setsid /usr/lib/qxtut/setup &
pid=$!
wait_for "setup" running "$pid"
setup_dialog() { qxdrive --pid "$pid" dialog 穹鍵輸入法教學軟體安裝程式 >/dev/null 2>&1; }
wait_for "setup's dialog" setup_dialog
qxdrive --pid "$pid" press "$(qxdrive --pid "$pid" dialog 穹鍵輸入法教學軟體安裝程式 | awk '{ print $2 }')" 1
wait_for "setup to end" ended
[ -f "$HOME/qxtut/QXTUT.INI" ] && [ -x "$HOME/qxtut/tutor" ] && [ ! -L "$HOME/qxtut/tutor" ] ||
    fail "setup made no teacher's copy with its programs in ~/qxtut: $(ls "$HOME/qxtut" 2>&1)"
(cd "$HOME/qxtut" && start_checked "the teacher's copy" ./tutor)

# A drill run of the learner's, kept in the learner's folder.
cd /usr/share/qxtut
setsid /usr/lib/qxtut/drill &
pid=$!
wait_for "the drill" running "$pid"
dialog_open() { qxdrive --pid "$pid" dialog 練習設定 >/dev/null 2>&1; }
wait_for "the drill's settings" dialog_open
qxdrive --pid "$pid" press "$(qxdrive --pid "$pid" dialog 練習設定 | awk '{ print $2 }')" 1
for c in 人 大 中; do qxdrive --pid "$pid" text "$c"; done
qxdrive --pid "$pid" key F4 || true
wait_for "the drill to end" ended
[ -s "$HOME/.local/share/qxtut/history.txt" ] || fail "the drill kept no history"
LEARNER
chmod 755 "$root/tmp/as_learner.sh"
in_root setpriv --reuid=learner --regid=learner --init-groups /tmp/as_learner.sh ||
    fail "the programs did not all start from the installed package"
cp "$root/home/learner/.local/share/qxtut/history.txt" "$work/history"

say "purging qxtut"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq qxtut >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log" >&2; fail "apt-get purge failed"; }
in_root dpkg-query -W qxtut >/dev/null 2>&1 && fail "qxtut is still known to dpkg"
left=$(find "$root/usr" "$root/etc" -iname '*qxtut*' | sed "s|^$root||")
[ -z "$left" ] || fail "the purge left: $left"
# Nothing the package brought stays under /usr: none of the files it listed, and nothing new
# since it was installed (its programs wrote nothing there, nor did its removal).
gone=$(while read -r f; do [ -d "$root$f" ] || { [ ! -e "$root$f" ] && [ ! -L "$root$f" ]; } || echo "$f"; done <"$work/listed")
[ -z "$gone" ] || fail "the purge left the package's files: $gone"
snapshot >"$work/usr-after"
new=$(comm -13 "$work/usr-installed" "$work/usr-after")
[ -z "$new" ] || fail "files under /usr that appeared after the install: $new"
cmp -s "$work/history" "$root/home/learner/.local/share/qxtut/history.txt" ||
    fail "the purge changed the learner's record"
[ -f "$root/home/learner/qxtut/QXTUT.INI" ] || fail "the purge took the teacher's copy"
say "installed, ran every program, made a teacher's copy and purged, the learner's record kept ($(( installed_at - started )) s to install, $(( $(date +%s) - started )) s in all)"
