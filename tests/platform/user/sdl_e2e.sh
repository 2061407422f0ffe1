#!/usr/bin/env bash
# sdl_e2e.sh PROBE HANDBACK_STARTER - the SDL backend under Xvfb: the probe's window appears,
# its painted client area is in an X screenshot, text typed with xdotool (Chinese included)
# reaches its window procedure as Big5 WM_CHAR bytes, lead byte first, Escape reaches it as a
# key; and the hand-back between two processes works with real windows. Exit 77 (skipped)
# when no X server can be started.
set -u
probe=$1
starter=$2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# wait_for FILE PATTERN SECONDS: until a line of FILE matches PATTERN; false at the time limit.
wait_for() {
  local i
  for i in $(seq $(($3 * 20))); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}
# focus WINDOW: gives the window the keyboard and waits until the server says it has it.
focus() {
  local i
  for i in $(seq 100); do
    xdotool windowfocus "$1" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
work=$(mktemp -d)
trap 'kill $probe_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
probe_pid=
exec 3>"$work/displayfd"
# 1280 x 960: the smallest screen that holds the windows at scale 2 as well.
Xvfb -displayfd 3 -screen 0 1280x960x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/displayfd" ] && break
  sleep 0.05
done
[ -s "$work/displayfd" ] || { echo "SKIP: Xvfb did not start"; cat "$work/xvfb.log"; exit 77; }
export DISPLAY=":$(head -n1 "$work/displayfd")"
export QX_BACKEND=sdl QX_SCALE=1 XDG_RUNTIME_DIR="$work"
chmod 700 "$work"
"$probe" >"$work/out" 2>"$work/err" &
probe_pid=$!
wait_for "$work/out" ready 20
window=$(timeout 20 xdotool search --sync --name qxsdlprobe | head -n1)
[ -n "$window" ] || { echo "FAIL: no window appeared"; cat "$work/err"; exit 1; }
focus "$window" || { echo "FAIL: the window did not get the keyboard"; exit 1; }
# The painted client area, as the X server shows it.
wait_for "$work/out" painted 20 || { echo "FAIL: the window was not painted"; exit 1; }
sleep 0.2
command -v xwd >/dev/null && command -v convert >/dev/null ||
  { echo "FAIL: xwd and convert are needed for the screenshot"; exit 1; }
xwd -id "$window" -silent >"$work/shot.xwd"
colour=$(convert "xwd:$work/shot.xwd" -format '%[fx:int(255*p{20,20}.r)],%[fx:int(255*p{20,20}.g)],%[fx:int(255*p{20,20}.b)]' info:)
size=$(convert "xwd:$work/shot.xwd" -format '%wx%h' info:)
if [ "$colour" != "255,0,0" ] || [ "$size" != "200x100" ]; then
  echo "FAIL: screenshot $size with $colour at (20,20), expected 200x100 red"
  exit 1
fi
xdotool type --delay 80 "a日牛"
wait_for "$work/out" '^char fb' 20
xdotool key Escape
for _ in $(seq 400); do
  kill -0 $probe_pid 2>/dev/null || break
  sleep 0.05
done
got=$(grep '^char' "$work/out" | awk '{print $2}' | tr -d '\n')
want="61a4e9a4fb1b"
if [ "$got" != "$want" ]; then
  echo "FAIL: WM_CHAR bytes $got, expected $want"
  cat "$work/out" "$work/err"
  exit 1
fi
grep -q '^key 1b' "$work/out" || { echo "FAIL: no WM_KEYDOWN for Escape"; exit 1; }
# At scale 2 the window is twice the size on the screen and points come back halved.
QX_SCALE=2 "$probe" >"$work/out2" 2>"$work/err2" &
probe_pid=$!
wait_for "$work/out2" painted 20
window=$(timeout 20 xdotool search --sync --name qxsdlprobe | head -n1)
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[ "$geometry" = "400x200" ] || { echo "FAIL: scaled window is $geometry, expected 400x200"; exit 1; }
xdotool mousemove --window "$window" 50 30 click 1
wait_for "$work/out2" '^click' 20
grep -q '^click 25 15$' "$work/out2" || { echo "FAIL: scaled click"; cat "$work/out2"; exit 1; }
kill $probe_pid
# A starter hides its SDL window, its started program shows it again and makes it topmost.
if ! timeout 30 "$starter" start low >"$work/handback" 2>&1; then
  echo "FAIL: the hand-back between SDL windows did not complete"
  cat "$work/handback"
  exit 1
fi
# A program whose display goes away ends, instead of waiting on the dead connection for ever.
"$probe" >"$work/out3" 2>"$work/err3" &
probe_pid=$!
wait_for "$work/out3" painted 20 || { echo "FAIL: the last probe was not painted"; exit 1; }
kill $xvfb_pid
for _ in $(seq 200); do
  kill -0 $probe_pid 2>/dev/null || break
  sleep 0.05
done
if kill -0 $probe_pid 2>/dev/null; then
  echo "FAIL: the program went on running after its display was gone"
  exit 1
fi
echo "1 passed, 0 failed"
