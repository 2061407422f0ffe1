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
work=$(mktemp -d)
trap 'kill $probe_pid $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
probe_pid=
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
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
for _ in $(seq 100); do
  grep -q ready "$work/out" && break
  sleep 0.05
done
window=$(xdotool search --sync --name qxsdlprobe | head -n1)
[ -n "$window" ] || { echo "FAIL: no window appeared"; cat "$work/err"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.3
# The painted client area, as the X server shows it.
for _ in $(seq 50); do
  grep -q painted "$work/out" && break
  sleep 0.05
done
grep -q painted "$work/out" || { echo "FAIL: the window was not painted"; exit 1; }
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
sleep 0.3
xdotool key Escape
for _ in $(seq 100); do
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
window=$(xdotool search --sync --name qxsdlprobe | head -n1)
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
[ "$geometry" = "400x200" ] || { echo "FAIL: scaled window is $geometry, expected 400x200"; exit 1; }
xdotool mousemove --window "$window" 50 30 click 1
sleep 0.3
grep -q '^click 25 15$' "$work/out2" || { echo "FAIL: scaled click"; cat "$work/out2"; exit 1; }
kill $probe_pid
# A starter hides its SDL window, its started program shows it again and makes it topmost.
if ! timeout 30 "$starter" start low >"$work/handback" 2>&1; then
  echo "FAIL: the hand-back between SDL windows did not complete"
  cat "$work/handback"
  exit 1
fi
echo "1 passed, 0 failed"
