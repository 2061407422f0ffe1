#!/usr/bin/env bash
# setup_kill_e2e.sh PACKAGE QXDRIVE - the built setup, headless, killed at every step of an
# install where a file or folder changes name, and at each wait for the disk: strace stops it
# with SIGKILL as it enters its Nth rename (N = 1, 2, ... until an install runs whole) and its
# first and second syncfs; once for a fresh install (copied into a staging folder renamed whole)
# and once for an install over an earlier one (each file renamed into place). Whenever it stops,
# every file under a name of the package is the package's whole file (a copy takes its final
# name only once it is whole), and the next setup installs the package whole over what was left
# and removes it again without a trace, the staging folder included.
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
staging=$install.qxnew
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
    [ -d "$install" ] || return 0
    (cd "$install" && find . -type f) | while read -r f; do
        case $f in *.qxnew | *.qxold | *.new) continue ;; ./setup.lst | ./uninstall.sh) continue ;; esac
        [ -f "$work/src/$f" ] || { echo "$f is not the package's"; return 1; }
        cmp -s "$work/src/$f" "$install/$f" || { echo "$f is not whole"; return 1; }
    done
}

# The install goes through, whatever the killed run left; with "remove", it is removed again.
complete() {
    run_setup || fail "$1: the next install ended with $?"
    grep -q "安裝完畢!" "$QX_MSGBOX_LOG" || fail "$1: the next install did not complete"
    diff -r -x uninstall.sh -x setup.lst "$work/src" "$install" >&2 || fail "$1: the next install is not whole"
    [ ! -e "$staging" ] || fail "$1: the staging folder is left: $(ls -A "$staging")"
    [ "${2:-}" = remove ] || return 0
    sh "$install/uninstall.sh" || fail "$1: the removal failed"
    [ ! -e "$install" ] || fail "$1: left after removal: $(ls -A "$install")"
}

# kill_at_each_rename fresh|over: setup killed at its 1st, 2nd, ... rename until one runs whole,
# into nothing (each time removed again) or over a whole install. Sets steps.
kill_at_each_rename() {
    steps=0
    [ "$1" = fresh ] || complete "the first install"
    for n in $(seq 1 500); do
        status=0
        run_setup "inject=$renames:signal=SIGKILL:when=$n" || status=$?
        if [ $status -eq 0 ] && grep -q "安裝完畢!" "$QX_MSGBOX_LOG"; then
            # No rename left to stop at: the install ran whole.
            sh "$install/uninstall.sh"
            return
        fi
        steps=$n
        said=$(whole_or_absent) || fail "$1, killed at rename $n: $said"
        if [ "$1" = fresh ] && [ "$n" -eq 1 ]; then
            # The first rename is the staging folder's, after its files went to disk.
            [ ! -e "$install" ] || fail "fresh, killed at rename 1: the install folder is there"
            diff -r "$work/src" "$staging" >&2 || fail "fresh, killed at rename 1: the staged copy is not whole"
        fi
        if [ "$1" = fresh ]; then complete "$1, killed at rename $n" remove; else complete "$1, killed at rename $n"; fi
    done
    fail "$1: setup still renaming after 500 renames"
}

kill_at_each_rename fresh
fresh_steps=$steps
[ "$fresh_steps" -ge 1 ] || fail "a fresh install has no rename to stop at"
kill_at_each_rename over
[ "$steps" -gt 40 ] || fail "only $steps renames to stop at over an install: the copy's files do not take their names one by one"
for way in fresh over; do
    [ $way = fresh ] || complete "the first install"
    for n in 1 2; do
        run_setup "inject=syncfs:signal=SIGKILL:when=$n" || true
        said=$(whole_or_absent) || fail "$way, killed at syncfs $n: $said"
        if [ $way = fresh ]; then complete "$way, killed at syncfs $n" remove; else complete "$way, killed at syncfs $n"; fi
    done
    [ $way = fresh ] || sh "$install/uninstall.sh"
done
echo "$name: ok (killed at $fresh_steps renames of a fresh install, $steps over an install, 2 syncs each)"
