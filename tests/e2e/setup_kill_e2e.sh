#!/usr/bin/env bash
# setup_kill_e2e.sh PACKAGE QXDRIVE - the built setup, headless, killed at every step of an
# install where a file changes name, and at each wait for the disk: strace stops it with SIGKILL
# as it enters its Nth rename (N = 1, 2, ... until an install runs whole) and its first and
# second syncfs. Whenever it stops, every file under a name of the package is the package's
# whole file (a copy takes its final name only once it is whole), and the next setup installs
# the package whole over what was left and removes it again without a trace.
set -euo pipefail
package=$1
qxdrive=$2
name=setup_kill_e2e
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
command -v strace >/dev/null || { echo "$name: no strace here, skipped"; exit 77; }

stop_programs() { [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true; }
diagnose() { echo "message boxes:"; cat "$QX_MSGBOX_LOG" 2>/dev/null || true; }
mkdir -m 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
export QX_BACKEND=headless QX_MSGBOX_LOG=$work/msgbox.log
mkdir -p "$HOME"
cp -r "$package" "$work/src"
install=$HOME/qxtut
renames=rename,renameat,renameat2

# run_setup [STRACE INJECTION]: setup in the package folder, OK to ~/qxtut; under strace when an
# injection is given. The status of the run, or 137 when it was killed.
run_setup() {
    : >"$QX_MSGBOX_LOG"
    if [ $# -gt 0 ]; then
        (cd "$work/src" && QX_AUTOMATION=1 exec strace -qq -f -o /dev/null -e "trace=$renames,syncfs" -e "$1" ./setup) &
    else
        (cd "$work/src" && QX_AUTOMATION=1 exec ./setup) &
    fi
    pid=$!
    # Under strace, setup is strace's child; else it is the process started.
    local target=$pid
    for _ in $(seq 200); do
        [ $# -eq 0 ] || target=$(pgrep -P $pid -x setup || echo $pid)
        "$qxdrive" --pid "$target" idle >/dev/null 2>&1 && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.05
    done
    "$qxdrive" --pid "$target" key RETURN >/dev/null 2>&1 || true
    local status=0
    wait $pid || status=$?
    pid=
    return $status
}

# Every file under a name of the package is the package's whole file.
whole_or_absent() {
    (cd "$install" 2>/dev/null && find . -type f) | while read -r f; do
        case $f in *.qxnew | *.new) continue ;; ./setup.lst | ./uninstall.sh) continue ;; esac
        [ -f "$work/src/$f" ] || { echo "$f is not the package's"; return 1; }
        cmp -s "$work/src/$f" "$install/$f" || { echo "$f is not whole"; return 1; }
    done
}

# The install goes through and is removed again, whatever the killed run left.
complete_and_remove() {
    run_setup || fail "$1: the next install ended with $?"
    grep -q "安裝完畢!" "$QX_MSGBOX_LOG" || fail "$1: the next install did not complete"
    diff -r -x uninstall.sh -x setup.lst "$work/src" "$install" >&2 || fail "$1: the next install is not whole"
    sh "$install/uninstall.sh" || fail "$1: the removal failed"
    [ ! -e "$install" ] || fail "$1: left after removal: $(ls -A "$install")"
}

steps=0
for n in $(seq 1 500); do
    status=0
    run_setup "inject=$renames:signal=SIGKILL:when=$n" || status=$?
    if [ $status -eq 0 ] && grep -q "安裝完畢!" "$QX_MSGBOX_LOG"; then
        # No rename left to stop at: the install ran whole.
        sh "$install/uninstall.sh"
        break
    fi
    steps=$n
    said=$(whole_or_absent) || fail "killed at rename $n: $said"
    complete_and_remove "killed at rename $n"
done
[ "$steps" -gt 40 ] || fail "only $steps renames to stop at: the copy's files do not take their names one by one"
for n in 1 2; do
    run_setup "inject=syncfs:signal=SIGKILL:when=$n" || true
    said=$(whole_or_absent) || fail "killed at syncfs $n: $said"
    complete_and_remove "killed at syncfs $n"
done
echo "$name: ok (killed at $steps renames and 2 syncs)"
