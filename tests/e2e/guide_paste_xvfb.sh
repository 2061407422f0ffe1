#!/bin/bash
# guide_paste_xvfb.sh PACKAGE QXDRIVE GOLDEN_DIR - pasting from the desktop's clipboard into the
# help program on the SDL backend under Xvfb: 明 is put on the CLIPBOARD selection by xclip (as
# UTF-8, as every program of the desktop puts text there), Ctrl+V is typed into guide's window
# by xdotool, and the lookup then shows 明's roots: the picture of the unit test's golden. Run
# under with_xvfb.sh; registered only where Xvfb, xdotool and xclip are.
set -euo pipefail
package=$(realpath "$1") qxdrive=$(realpath "$2") golden=$(realpath "$3")

name=guide_paste_xvfb
guide_pid=
clip_pid=
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$(dirname "$0")/e2e_common.sh"
stop_programs() {
    [ -z "$guide_pid" ] || kill "$guide_pid" 2>/dev/null || true
    [ -z "$clip_pid" ] || kill "$clip_pid" 2>/dev/null || true
}
diagnose() { [ ! -f "$work/guide.out" ] || grep -v '^ALSA' "$work/guide.out" | tail -20; }

cp -r "$package/." "$work/"
cd "$work"
mkdir -m 700 run run/qxwin data
export XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data"
export QX_BACKEND=sdl QX_SCALE=1 QX_AUTOMATION=1 QX_FONTS=unifont SDL_AUDIODRIVER=dummy
# A sanitizer build reports what the SDL backend leaves allocated at exit (see tutor_xvfb.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# xclip stays in the foreground (-loops 0 would serve one request and end), owning the selection.
printf '明' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
clip_pid=$!
owned() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = 明 ]; }
wait_for "the clipboard to hold 明" owned

./guide >guide.out 2>&1 &
guide_pid=$!
shown() { [ -n "$(xdotool search --onlyvisible --pid "$guide_pid" 2>/dev/null)" ]; }
wait_for "guide's window" shown
window=$(xdotool search --onlyvisible --pid "$guide_pid" | head -n 1)
for _ in $(seq 100); do
    xdotool windowfocus "$window" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
    sleep 0.05
done
"$qxdrive" --pid "$guide_pid" idle
xdotool key ctrl+v
looked_up() { "$qxdrive" --pid "$guide_pid" windows 2>/dev/null | grep -q 'title=說明：查碼'; }
wait_for "the lookup page" looked_up
sleep 0.3
"$qxdrive" --pid "$guide_pid" idle
handle=$("$qxdrive" --pid "$guide_pid" windows | sed -n 's/^window \([0-9]*\) .*title=說明：查碼$/\1/p')
"$qxdrive" --pid "$guide_pid" screenshot "$work/paste.png" "$handle"
cmp -s "$work/paste.png" "$golden/guide_lookup_golden.png" ||
    fail "the pasted 明 does not show as guide_lookup_golden.png (picture in $work/paste.png)"
"$qxdrive" --pid "$guide_pid" key ESCAPE
wait "$guide_pid" || fail "guide ended with $?"
guide_pid=
echo "$name: ok"
