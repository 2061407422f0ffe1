#!/usr/bin/env bash
# fcitx_drill.sh PACKAGE CODES QXDRIVE [SHOTS] - the learner's session of ibus_drill.sh through
# Fcitx 5 instead: inside its own D-Bus session and Xvfb display it starts Fcitx 5 with Rime's
# Cangjie 5 schema (Debian's fcitx5-rime and rime-data-cangjie5, Traditional Chinese), then runs
# the practice of im_practice.sh. Each character is typed with its Cangjie keys from the pack's
# own root table (by CODES) and committed with Space when it is Rime's first candidate, else
# with its number; the order is Rime's for the schema: the code's single characters by their
# weight in Rime's preset vocabulary. The session learns nothing (no user dictionary), so the
# order stays put. With SHOTS, the drill mid-run is saved there as drill_fcitx.png.
# Where Xvfb or Fcitx 5 with Rime's Cangjie 5 is missing or cannot start, it fails saying why.
set -u
package=$1 codes=$2 qxdrive=$3 shots=${4:-}
rime_data=/usr/share/rime-data
fail() {
    echo "FAIL: $*"
    exit 1
}
for tool in Xvfb xdotool dbus-run-session dbus-send fcitx5 fcitx5-remote; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (./qx test installs it)"
done
if [ -n "$shots" ] && ! command -v import >/dev/null; then
    echo "FAIL: a screenshot needs ImageMagick's import"
    exit 1
fi
[ -f "$rime_data/cangjie5.dict.yaml" ] || fail "Rime's Cangjie 5 (rime-data-cangjie5) is not installed"
[ -f "$rime_data/essay.txt" ] || fail "Rime's preset vocabulary (essay.txt) is not installed"
if [ "${QX_FCITX_INSIDE_DBUS:-}" != 1 ]; then
    # The session bus and the services it starts talk on standard error; the test's own words
    # go to standard output.
    QX_FCITX_INSIDE_DBUS=1 exec dbus-run-session -- "$0" "$@" 2>/dev/null
fi

im_id=fcitx im_name="Fcitx 5" im_panel='^Fcitx5 Input Window$'
fcitx_pid=''
im_stop() { [ -n "$fcitx_pid" ] && kill "$fcitx_pid" 2>/dev/null; }
im_on() { fcitx5-remote -o >/dev/null 2>&1 && [ "$(fcitx5-remote)" = 2 ]; }
im_latin() { fcitx5-remote -c >/dev/null 2>&1; }
# shellcheck source=im_practice.sh
. "$(dirname "$0")/im_practice.sh"
im_session
export XMODIFIERS=@im=fcitx SDL_IM_MODULE=fcitx

# The profile: US keys and Rime, Rime on; Rime's only schema Cangjie 5, with no user dictionary.
# Rime's own folder and its build folder are made here: Rime makes build/ only after asking
# whether it is there, and fails its deployment when another of its threads made it meanwhile.
mkdir -p "$XDG_CONFIG_HOME/fcitx5" "$XDG_DATA_HOME/fcitx5/rime/build" "$XDG_CACHE_HOME"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=rime

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=rime
Layout=

[GroupOrder]
0=Default
EOF
# One input state for every window, as a learner switching between tutor and the drill expects.
printf '[Behavior]\nShareInputState=All\n' >"$XDG_CONFIG_HOME/fcitx5/config"
printf 'patch:\n  schema_list:\n    - schema: cangjie5\n' >"$XDG_DATA_HOME/fcitx5/rime/default.custom.yaml"
printf 'patch:\n  translator/enable_user_dict: false\n' >"$XDG_DATA_HOME/fcitx5/rime/cangjie5.custom.yaml"

# The session bus would start a Fcitx 5 of its own, without the display, for a client that
# asked before this one owns its name: nothing asks until then.
fcitx5 --disable=wayland,waylandim,kimpanel,notificationitem >"$work/fcitx5.log" 2>&1 &
fcitx_pid=$!
fcitx_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null |
        grep -q 'boolean true'
}
wait_for 20 fcitx_up || fail "Fcitx 5 did not start: $(tail -1 "$work/fcitx5.log")"
rime_on() { fcitx5-remote -s rime >/dev/null 2>&1 && [ "$(fcitx5-remote -n 2>/dev/null)" = rime ]; }
wait_for 10 rime_on || fail "Fcitx 5 has no Rime input method"
# Rime takes no keys while it deploys; user.yaml has its last build time once that is done.
rime_ready() { grep -qs last_build_time "$XDG_DATA_HOME/fcitx5/rime/user.yaml"; }
wait_for 60 rime_ready ||
    fail "Rime did not deploy Cangjie 5: $(grep -i error "$work/fcitx5.log" | tail -1)
$(tail -5 "$work/fcitx5.log"; ls -la "$XDG_DATA_HOME/fcitx5/rime" "$XDG_DATA_HOME/fcitx5/rime/build")"

# The first characters of the default practice text, as the grid holds them, with their keys
# from the pack's root table, and the commit key for each from Rime's order of candidates.
plan=$work/plan
(cd "$package" && QX_BACKEND=headless "$codes" W2000.TXT 1 40) >"$work/codes" ||
    fail "no key sequences from the pack's root table"
/usr/bin/python3 - "$rime_data" "$work/codes" >"$plan" 2>"$work/plan.err" <<'EOF' ||
import sys
data, codes = sys.argv[1], sys.argv[2]
weight = {}
for line in open(f'{data}/essay.txt', encoding='utf-8'):
    word, _, w = line.rstrip('\n').partition('\t')
    if len(word) == 1 and w.isdigit():
        weight[word] = int(w)
by_code = {}
in_body = False
for line in open(f'{data}/cangjie5.dict.yaml', encoding='utf-8'):
    line = line.rstrip('\n')
    if line == '...':
        in_body = True
        continue
    if not in_body or not line or line.startswith('#'):
        continue
    text, _, rest = line.partition('\t')
    code = rest.split('\t')[0]
    if len(text) == 1 and text not in by_code.setdefault(code, []):
        by_code[code].append(text)
select = '12345'  # five candidates a page, Rime's default
for line in open(codes):
    big5, keys = line.split()
    ch = bytes.fromhex(big5).decode('cp950')
    words = sorted(by_code.get(keys, []), key=lambda w: -weight.get(w, 0))
    if ch not in words[:len(select)]:
        sys.exit(f'{ch} ({keys}) is not among the first candidates: {"".join(words[:9])}')
    n = words.index(ch)
    print(big5, ch, keys, 'space' if n == 0 else select[n])
EOF
    fail "Rime's candidate order cannot be read: $(tail -1 "$work/plan.err")"
mapfile -t lines <"$plan"
[ "${#lines[@]}" = 40 ] || fail "a plan of ${#lines[@]} characters"

im_practice
