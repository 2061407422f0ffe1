#!/usr/bin/env bash
# sdl_ime_e2e.sh PROBE - a real input method under Xvfb: IBus with the Cangjie table turns the
# keys "a space" into 日 and "h q space" into 牛, committed to the probe's SDL window, which
# must receive them as Big5 WM_CHAR pairs, lead byte first; F5 pressed a millisecond after the
# Space that commits 日 comes after 日, not before it. Fails, saying why, when the X
# server or the input method cannot be started here.
set -u
probe=$1
for tool in Xvfb xdotool dbus-run-session ibus-daemon ibus; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (./qx test installs it)"; exit 1; }
done
if [ "${QX_IME_INSIDE_DBUS:-}" != 1 ]; then
  QX_IME_INSIDE_DBUS=1 exec dbus-run-session -- "$0" "$@" 2>/dev/null
fi
work=$(mktemp -d)
probe_pid=
trap 'kill $probe_pid $xvfb_pid 2>/dev/null; ibus exit >/dev/null 2>&1; rm -rf "$work"' EXIT
# shellcheck source=../../e2e/xvfb.sh
. "$(dirname "$0")/../../e2e/xvfb.sh"
xvfb_start "$work/xvfb.log" -screen 0 1024x768x24 ||
  { echo "FAIL: Xvfb did not start: $(tail -1 "$work/xvfb.log")"; exit 1; }
export XMODIFIERS=@im=ibus SDL_IM_MODULE=ibus
ibus-daemon --xim --daemonize --replace --panel=disable >"$work/ibus.log" 2>&1
ready=
for _ in $(seq 100); do
  if ibus list-engine >/dev/null 2>&1; then ready=1; break; fi
  sleep 0.1
done
[ -n "$ready" ] || { echo "FAIL: ibus-daemon did not answer: $(tail -1 "$work/ibus.log")"; exit 1; }
ibus engine table:cangjie5 || { echo "FAIL: the Cangjie table engine is not there (ibus-table-cangjie5)"; exit 1; }
export QX_BACKEND=sdl QX_SCALE=1 XDG_RUNTIME_DIR="$work"
chmod 700 "$work"
"$probe" >"$work/out" 2>"$work/err" &
probe_pid=$!
window=$(timeout 20 xdotool search --sync --name qxsdlprobe | head -n1)
[ -n "$window" ] || { echo "FAIL: no window appeared"; cat "$work/err"; exit 1; }
for _ in $(seq 100); do
  xdotool windowfocus "$window" 2>/dev/null
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
  sleep 0.05
done
sleep 0.5
ibus engine table:cangjie5
xdotool key --delay 100 a space h q space
for _ in $(seq 400); do
  [ "$(grep -c '^char' "$work/out")" -ge 4 ] && break
  sleep 0.05
done
got=$(grep '^char' "$work/out" | awk '{print $2}' | tr -d '\n')
want="a4e9a4fb"
if [ "$got" != "$want" ]; then
  echo "FAIL: WM_CHAR bytes '$got', expected $want"
  cat "$work/out" "$work/err"
  exit 1
fi
before=$(wc -l <"$work/out")
for _ in 1 2 3 4 5; do
  xdotool key --delay 1 a space F5
  sleep 0.3
done
got=$(tail -n +$((before + 1)) "$work/out" | grep -E '^(char|key)' | awk '{print $2}' | tr -d '\n')
want="a4e974a4e974a4e974a4e974a4e974"
if [ "$got" != "$want" ]; then
  echo "FAIL: after a commit and F5 at once, '$got', expected $want"
  exit 1
fi
echo "2 passed, 0 failed"
