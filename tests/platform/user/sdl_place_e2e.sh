#!/usr/bin/env bash
# sdl_place_e2e.sh PROBE WATCH - the SDL backend asks a window manager for nothing it does not
# need: under a window manager that prints every request (WATCH), a window and the window it
# owns, shown where they were made, are mapped with no configure request, and a move by the
# program is one request that puts the client area where the program put it. The title's
# WM_NAME is COMPOUND_TEXT for Chinese, as the ICCCM has it. Exit 77 (skipped) when Xvfb or
# the X tools are not installed.
set -u
probe=$1 watch=$2
for tool in Xvfb xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
fail() {
  echo "FAIL: $*"
  cat "$work/wm" "$work/out" "$work/err" 2>/dev/null
  exit 1
}
# wait_for FILE PATTERN SECONDS: until a line of FILE matches PATTERN; false at the time limit.
wait_for() {
  local i
  for i in $(seq $(($3 * 20))); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}
work=$(mktemp -d)
probe_pid='' wm_pid='' xvfb_pid=''
trap 'kill $probe_pid $wm_pid $xvfb_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/displayfd" ] && break
  sleep 0.05
done
[ -s "$work/displayfd" ] || fail "Xvfb did not start: $(tail -1 "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/displayfd")"
export QX_BACKEND=sdl QX_SCALE=1 XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy LANG=C.UTF-8
chmod 700 "$work"
"$watch" >"$work/wm" 2>&1 &
wm_pid=$!
wait_for "$work/wm" watching 10 || fail "the watching window manager did not start"
"$probe" >"$work/out" 2>"$work/err" &
probe_pid=$!
wait_for "$work/out" '^shown' 20 || fail "the probe's windows were not shown"
maps=$(grep -c '^map' "$work/wm")
[ "$maps" -eq 2 ] || fail "$maps windows mapped, expected the main window and the owned one"
if grep -q '^configure' "$work/wm"; then
  fail "windows shown where they were made asked the window manager to configure them"
fi
window=$(xdotool search --name 'probe$' | head -n1)
[ -n "$window" ] || fail "no window named for the probe"
read -r _ x y < <(grep '^shown' "$work/out")
at=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
[ "$at" = "$x $y" ] || fail "client area at $at on the screen, the program has it at $x $y"
xprop -id "$window" WM_NAME | grep -q '^WM_NAME(COMPOUND_TEXT)' ||
  fail "WM_NAME is not COMPOUND_TEXT: $(xprop -id "$window" WM_NAME)"
xprop -id "$window" _NET_WM_NAME | grep -q '"中文 probe"' ||
  fail "_NET_WM_NAME is not the title: $(xprop -id "$window" _NET_WM_NAME)"
owned=$(xdotool search --name '^owned$' | head -n1)
xprop -id "$owned" WM_NAME | grep -q '^WM_NAME(STRING) = "owned"' ||
  fail "a Latin title's WM_NAME is not STRING: $(xprop -id "$owned" WM_NAME)"
# The move: one request, and the client area where the program has it.
xdotool windowfocus "$window" 2>/dev/null
xdotool key --window "$window" m
wait_for "$work/out" '^moved' 10 || fail "the probe did not move its window"
read -r _ x y < <(grep '^moved' "$work/out")
for _ in $(seq 40); do
  at=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
  [ "$at" = "$x $y" ] && break
  sleep 0.05
done
[ "$at" = "$x $y" ] || fail "moved client area at $at on the screen, the program has it at $x $y"
requests=$(grep -c '^configure' "$work/wm")
[ "$requests" -eq 1 ] || fail "the move made $requests configure requests, expected one"
xdotool key --window "$window" Escape
echo "PASS: shown with no configure request, moved with one, WM_NAME in ICCCM form"
