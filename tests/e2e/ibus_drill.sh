#!/usr/bin/env bash
# ibus_drill.sh PACKAGE CODES QXDRIVE [SHOTS] - a learner's session through a real input method.
# Inside its own D-Bus session and Xvfb display it starts IBus with Debian's Cangjie table
# engine, then runs the learner's practice of im_practice.sh: tutor, the drill, and 30 grid
# characters typed with each character's Cangjie keys, taken from the pack's own root table by
# CODES, then the key that commits it from the engine's candidate list (Space for the first
# candidate, else its number). With SHOTS, the drill mid-run is saved there as drill_ibus.png.
# Where Xvfb or IBus with the Cangjie engine is missing or cannot start, it fails saying why.
set -u
package=$1 codes=$2 qxdrive=$3 shots=${4:-}
table=/usr/share/ibus-table/tables/cangjie5.db
engine=/usr/share/ibus-table/engine
fail() {
    echo "FAIL: $*"
    exit 1
}
for tool in Xvfb xdotool dbus-run-session dbus-send ibus-daemon ibus; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (./qx test installs it)"
done
if [ -n "$shots" ] && ! command -v import >/dev/null; then
    echo "FAIL: a screenshot needs ImageMagick's import"
    exit 1
fi
[ -f "$table" ] || fail "the Cangjie 5 table of ibus-table-cangjie5 is not installed"
if [ "${QX_IBUS_INSIDE_DBUS:-}" != 1 ]; then
    # The session bus and the services it starts talk on standard error; the test's own words
    # go to standard output.
    QX_IBUS_INSIDE_DBUS=1 exec dbus-run-session -- "$0" "$@" 2>/dev/null
fi

im_id=ibus im_name=IBus im_panel='^ibus-ui-gtk3$'
im_stop() { ibus exit >/dev/null 2>&1; }
im_on() { true; } # the engine is the whole session's
im_latin() { ibus engine xkb:us::eng >/dev/null 2>&1; }
# shellcheck source=im_practice.sh
. "$(dirname "$0")/im_practice.sh"
im_session
export XMODIFIERS=@im=ibus SDL_IM_MODULE=ibus
# The panel stays on: its candidate window is what a learner reads the candidates from.
ibus-daemon --xim --daemonize --replace >"$work/ibus.log" 2>&1
ready=
for _ in $(seq 100); do
    if ibus list-engine >/dev/null 2>&1; then
        ready=1
        break
    fi
    sleep 0.1
done
[ -n "$ready" ] || fail "ibus-daemon did not answer"
cangjie_on() { ibus engine table:cangjie5 >/dev/null 2>&1; }
wait_for 10 cangjie_on || fail "IBus has no Cangjie 5 table engine"
# The panel shows candidates once it owns its name on IBus's own bus.
panel_up() {
    dbus-send --address="$(ibus address)" --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:org.freedesktop.IBus.Panel 2>/dev/null | grep -q 'boolean true'
}
wait_for 20 panel_up || fail "the IBus panel did not start"

# The first characters of the default practice text, as the grid holds them, with their keys
# from the pack's root table, and the engine's commit key for each.
plan=$work/plan
(cd "$package" && QX_BACKEND=headless "$codes" W2000.TXT 1 40) >"$work/codes" ||
    fail "no key sequences from the pack's root table"
/usr/bin/python3 - "$engine" "$table" "$work/codes" >"$plan" 2>"$work/plan.err" <<'EOF' ||
import sys
sys.path.insert(0, sys.argv[1])
import it_util
import tabsqlitedb
db = tabsqlitedb.TabSqliteDb(filename=sys.argv[2], user_db=None, create_database=False)
mode = it_util.get_default_chinese_mode(db)
select = db.get_select_keys().split(',')
commit = db.ime_properties.get('commit_keys').split(',')[0]
for line in open(sys.argv[3]):
    big5, keys = line.split()
    ch = bytes.fromhex(big5).decode('cp950')
    words = [w[1] for w in db.select_words(tabkeys=keys, chinese_mode=mode, auto_wildcard=True)]
    if ch not in words[:len(select)]:
        sys.exit(f'{ch} ({keys}) is not among the first candidates: {"".join(words[:9])}')
    n = words.index(ch)
    print(big5, ch, keys, commit if n == 0 else select[n])
EOF
    fail "the Cangjie engine's candidate list cannot be read: $(tail -1 "$work/plan.err")"
mapfile -t lines <"$plan"
[ "${#lines[@]}" = 40 ] || fail "a plan of ${#lines[@]} characters"

im_practice
