#!/usr/bin/env bash
# desktop_openbox.sh PACKAGE QXDRIVE [SHOTS] - the package on a desktop with a window manager:
# under Xvfb with openbox, tutor on the SDL backend starts the drill, whose settings dialog and
# message box are dialogs to the window manager (their type, their owner, no minimise or
# maximise, read with xprop), every window carries its program's class as WM_CLASS, the box is
# wide enough for its caption, and a wrong character's beep flashes the drill with the visual
# beep on. Then on a 192-dpi screen the windows are drawn at twice their size, chosen from the
# density by itself; and QX_SCALE=2 on a screen too small for that gives way to scale 1, said
# on standard error. With SHOTS, the menu and the message box under openbox and the menu at
# 192 dpi are saved there (tutor_openbox.png, msgbox_openbox.png, tutor_192dpi.png).
# Exit 77 (skipped), saying why, when Xvfb or openbox cannot start here.
set -u
package=$1 qxdrive=$2 shots=${3:-}
name=desktop_openbox
skip() {
    echo "SKIP: $*"
    exit 77
}
for tool in Xvfb openbox xdotool xprop xwd convert; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

tutor_pid='' wm_pid='' xvfb_pid=''
stop_programs() {
    [ -n "$tutor_pid" ] && pkill -P "$tutor_pid" 2>/dev/null
    [ -n "$tutor_pid" ] && kill "$tutor_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
diagnose() {
    [ ! -f "$work/tutor.out" ] || tail -20 "$work/tutor.out"
    [ -z "${drill:-}" ] || "$qxdrive" --pid "$drill" log 2>/dev/null
}
# shellcheck source-path=SCRIPTDIR source=e2e_common.sh
. "$(dirname "$0")/e2e_common.sh"
chmod 700 "$work"
export XDG_RUNTIME_DIR=$work HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"

# display WxH DPI: a fresh Xvfb screen as DISPLAY (the previous one ended).
display() {
    stop_programs
    tutor_pid='' wm_pid='' xvfb_pid=''
    rm -f "$work/displayfd"
    exec 3>"$work/displayfd"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -dpi "$2" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/displayfd" ] && break
        sleep 0.05
    done
    [ -s "$work/displayfd" ] || skip "Xvfb did not start: $(tail -1 "$work/xvfb.log")"
    DISPLAY=":$(head -n1 "$work/displayfd")"
    export DISPLAY
}
# start_tutor [ENVIRONMENT...]: tutor on a fresh copy of the package.
start_tutor() {
    rm -rf "$work/pack"
    cp -r "$package/." "$work/pack/"
    (cd "$work/pack" && exec env QX_BACKEND=sdl QX_AUTOMATION=1 SDL_AUDIODRIVER=dummy "$@" ./tutor) \
        >"$work/tutor.out" 2>&1 &
    tutor_pid=$!
}
# The drill is the fifth step of the course, the menu's first entry.
# open_drill [SCALE]: the window's pixels are SCALE times the program's.
open_drill() {
    local _ menu='' scale=${1:-1}
    for _ in $(seq 100); do
        menu=$(windows_named 穹鍵輸入法教學軟體 | head -n 1)
        [ -n "$menu" ] && break
        sleep 0.1
    done
    [ -n "$menu" ] || fail "no menu"
    # The pointer over the list's fifth line (line k spans y 150 + 20k) highlights it.
    xdotool mousemove --window "$menu" $((100 * scale)) $((240 * scale))
    xdotool windowactivate --sync "$menu" 2>/dev/null || xdotool windowfocus --sync "$menu"
    sleep 0.2
    xdotool key Return
}
drill_pid() { pgrep -P "$tutor_pid" -x drill | head -n 1; }
drill_running() { [ -n "$(drill_pid)" ]; }
# windows_named TITLE: the visible windows with that title (xdotool's --name cannot match CJK).
windows_named() {
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w"
    done
}
shown() { [ -n "$(windows_named "$1")" ]; }
# property WINDOW NAME: the value xprop gives, after its " = " or ": ".
property() { xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=:]*\(=\|:\) *//p'; }
window_type() { property "$1" _NET_WM_WINDOW_TYPE; }
owner_of() { property "$1" WM_TRANSIENT_FOR | sed -n 's/.*# *//p'; }
decimal() { printf '%d' "$1"; }
allowed() { property "$1" _NET_WM_ALLOWED_ACTIONS; }
focus() {
    for _ in $(seq 100); do
        xdotool windowactivate "$1" 2>/dev/null
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "window $1 did not get the keyboard"
}
# is_dialog_of WINDOW OWNER WHAT: a dialog to openbox, owned by OWNER, that cannot be maximised,
# whose frame has no minimise or maximise button and offers neither (the Motif hints: flags,
# functions without 0x8 minimise and 0x10 maximise, decorations without 0x20 and 0x40; openbox
# draws the buttons the decorations name, and leaves minimising to its own keys).
is_dialog_of() {
    [ "$(window_type "$1")" = _NET_WM_WINDOW_TYPE_DIALOG ] ||
        fail "$3 has the window type '$(window_type "$1")'"
    [ "$(decimal "$(owner_of "$1")")" = "$2" ] ||
        fail "$3 is transient for '$(owner_of "$1")', not the drill's $2"
    case $(allowed "$1") in
    *MAXIMIZE*) fail "$3 can be maximised: $(allowed "$1")" ;;
    esac
    local motif
    motif=$(property "$1" _MOTIF_WM_HINTS | tr -d ' ')
    IFS=, read -r flags functions decorations _ <<<"$motif"
    [ $((flags & 3)) = 3 ] && [ $((functions & 0x18)) = 0 ] && [ $((decorations & 0x60)) = 0 ] ||
        fail "$3 offers minimise or maximise in its frame: _MOTIF_WM_HINTS $motif"
}

# 1. Under openbox, 96 dpi, the visual beep on.
display 1024x768 96
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 100); do
    wm_up && break
    sleep 0.1
done
wm_up || skip "openbox did not start: $(tail -1 "$work/openbox.log")"
start_tutor QX_VISUAL_BELL=1
if [ -n "$shots" ]; then # the menu as a new learner meets it, in openbox's frame
    wait_for "tutor's menu" shown 穹鍵輸入法教學軟體
    sleep 0.5
    menu=$(windows_named 穹鍵輸入法教學軟體 | head -1)
    frame=$(xwininfo -children -id "$menu" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    import -window "${frame:-$menu}" "$shots/tutor_openbox.png" || fail "no screenshot of the menu"
fi
open_drill
wait_for "the drill to start" drill_running
drill=$(drill_pid)
wait_for "the settings dialog" shown 練習設定
wait_for "the drill's window" shown '快 手 訓 練'
main=$(windows_named '快 手 訓 練' | head -1)
dialog=$(windows_named 練習設定 | head -1)
for w in "$main" "$dialog"; do
    [ "$(property "$w" WM_CLASS)" = '"qxtut-drill", "qxtut-drill"' ] ||
        fail "the drill's window $w has WM_CLASS $(property "$w" WM_CLASS)"
done
[ "$(window_type "$main")" = _NET_WM_WINDOW_TYPE_NORMAL ] ||
    fail "the drill's main window has the type '$(window_type "$main")'"
is_dialog_of "$dialog" "$main" "the settings dialog"
tutor_window=$(xdotool search --pid "$tutor_pid" 2>/dev/null | head -1)
[ "$(property "$tutor_window" WM_CLASS)" = '"qxtut-tutor", "qxtut-tutor"' ] ||
    fail "tutor's window has WM_CLASS $(property "$tutor_window" WM_CLASS)"

focus "$dialog"
xdotool key Return
dialog_gone() { ! shown 練習設定; }
wait_for "the settings dialog to close" dialog_gone
focus "$main"
# A wrong character (the grid starts with 日): a beep, seen as a flash of the drill.
# The title band at the drill's top is dark blue (no red), and yellow while the window is shown
# inverted.
band_red() {
    xwd -id "$main" -silent | convert xwd:- -format '%[fx:int(255*p{200,20}.r)]' info:
}
sleep 0.3
[ "$(band_red)" -lt 64 ] || fail "the drill's title band is not blue before the beep"
xdotool type --delay 100 '月'
inverted=
for _ in $(seq 15); do
    [ "$(band_red)" -gt 192 ] && inverted=1 && break
done
[ -n "$inverted" ] || fail "the drill did not flash at the wrong character's beep"
flashed() { "$qxdrive" --pid "$drill" log | grep -q "^event flash"; }
wait_for "the flash of the wrong character's beep" flashed
back() { [ "$(band_red)" -lt 64 ]; }
wait_for "the flash to end" back
"$qxdrive" --pid "$drill" log | grep -q "^event beep" || fail "no beep before the flash"
# A Latin letter: the warning, a message box owned by the drill.
xdotool type --delay 100 q
box_up() { [ "$(windows_named '快 手 訓 練' | wc -l)" = 2 ]; }
wait_for "the Latin-letter warning" box_up
box=$(windows_named '快 手 訓 練' | grep -vx "$main" | head -1)
is_dialog_of "$box" "$main" "the message box"
focus "$box"
xdotool key Return
box_gone() { [ "$(windows_named '快 手 訓 練' | wc -l)" = 1 ]; }
wait_for "the message box to close" box_gone

# F4 ends the drill, and F4 in tutor asks whether to end: a box captioned with tutor's long
# title, owned by tutor, wide enough for openbox to show the whole title.
focus "$main"
xdotool key F4
wait_for "tutor to come back" shown 穹鍵輸入法教學軟體
menu=$(windows_named 穹鍵輸入法教學軟體 | head -1)
focus "$menu"
xdotool key F4
question_up() { [ "$(windows_named 穹鍵輸入法教學軟體 | wc -l)" = 2 ]; }
wait_for "tutor's question" question_up
question=$(windows_named 穹鍵輸入法教學軟體 | grep -vx "$menu" | head -1)
is_dialog_of "$question" "$menu" "tutor's question"
[ "$(property "$question" WM_CLASS)" = '"qxtut-tutor", "qxtut-tutor"' ] ||
    fail "tutor's question has WM_CLASS $(property "$question" WM_CLASS)"
sleep 0.5
if [ -n "$shots" ]; then
    # The box with openbox's frame around it: the frame is the client's parent.
    frame=$(xwininfo -children -id "$question" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    import -window "${frame:-$question}" "$shots/msgbox_openbox.png" || fail "no screenshot of the box"
fi
focus "$question"
xdotool key Escape

# 2. A 192-dpi screen: twice the pixels, chosen from the density.
display 2048x1536 192
start_tutor
open_drill 2
wait_for "the drill to start at 192 dpi" drill_running
wait_for "the settings dialog at 192 dpi" shown 練習設定
focus "$(windows_named 練習設定 | head -1)"
xdotool key Escape
wait_for "tutor's menu at 192 dpi" shown 穹鍵輸入法教學軟體
menu=$(windows_named 穹鍵輸入法教學軟體 | head -1)
size=$(xdotool getwindowgeometry "$menu" | sed -n 's/ *Geometry: //p')
[ "$size" = 1280x884 ] || fail "the menu is $size at 192 dpi, not twice 640x442"
if [ -n "$shots" ]; then
    sleep 0.5
    import -window "$menu" "$shots/tutor_192dpi.png" || fail "no screenshot of the menu"
fi

# 3. QX_SCALE=2 on a screen of 1024 x 768, which cannot hold the windows at that scale: scale 1
# instead, said on standard error, and the drill's 640-pixel window on the screen.
display 1024x768 96
start_tutor QX_SCALE=2
open_drill 1
wait_for "the drill to start with QX_SCALE=2" drill_running
wait_for "the drill's window with QX_SCALE=2" shown '快 手 訓 練'
eval "$(xdotool getwindowgeometry --shell "$(windows_named '快 手 訓 練' | head -1)")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] || fail "the drill with QX_SCALE=2 starts at $X,$Y, off the screen"
[ "$WIDTH" = 640 ] || fail "the drill with QX_SCALE=2 on 1024 x 768 is $WIDTH wide, not 640"
grep -q 'QX_SCALE=2 does not fit the 1024 x 768 screen' "$work/tutor.out" ||
    fail "nothing said that QX_SCALE=2 does not fit: $(cat "$work/tutor.out")"
echo "desktop_openbox: ok"
