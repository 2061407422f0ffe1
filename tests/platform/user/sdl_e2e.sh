#!/usr/bin/env bash
# sdl_e2e.sh PROBE - the SDL backend under Xvfb: the probe's window appears, text typed with
# xdotool (Chinese included) reaches its window procedure as Big5 WM_CHAR bytes, lead byte
# first, and Escape reaches it as a key. Exit 77 (skipped) when no X server can be started.
set -u
probe=$1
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
echo "1 passed, 0 failed"
