#!/usr/bin/env bash
# deb_checks.sh PACKAGE VERSION - the Debian package made from the package folder passes
# lintian (no error, no warning), desktop-file-validate on every menu entry and appstreamcli on
# its metainfo (offline: the screenshots' addresses are not fetched), and holds what it must:
# a menu entry, icon and manual page per program, StartupWMClass as the programs set it, the
# font packages among its dependencies.
set -euo pipefail
package=$(realpath "$1") version=$2
top=$(realpath "$(dirname "$0")/../..")
name=deb_checks
fail() { echo "$name: $*" >&2; exit 1; }

tools=(lintian:lintian appstreamcli:appstream desktop-file-validate:desktop-file-utils
    convert:imagemagick dpkg-shlibdeps:dpkg-dev)
missing=()
for t in "${tools[@]}"; do command -v "${t%%:*}" >/dev/null || missing+=("${t#*:}"); done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "$name: NOT RUN: needs ${missing[*]}, and only root may install them here" >&2
        exit 77
    fi
    apt-get update -qq >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
deb=$("$top/packaging/deb/make_deb.sh" "$package" "$version" "$out")
root="$out/deb/debian/qxtut"

lintian --fail-on error,warning "$deb" || fail "lintian found errors or warnings"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "a menu entry is not valid"
appstreamcli validate --explain --no-net "$root"/usr/share/metainfo/*.xml || fail "the metainfo is not valid"

for program in tutor drill keys split record guide setup; do
    id=$(awk -F'|' -v p="$program" '$1 == p { print $2 }' "$top/packaging/deb/programs.txt")
    entry="$root/usr/share/applications/io.github.qxtut.$id.desktop"
    [ -f "$entry" ] || fail "no menu entry for $program"
    class=$(grep -h -A1 'QXIDS_PROGRAM_CLASS "' "$top/$program/$program.rc" | sed -n 's/.*QXIDS_PROGRAM_CLASS "\(.*\)"/\1/p')
    grep -qx "StartupWMClass=$class" "$entry" || fail "$program's entry does not name its window class $class"
    grep -qx "Path=/usr/share/qxtut" "$entry" || fail "$program's entry does not run in the pack"
    for size in 32 64 128; do
        icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/io.github.qxtut.$id.png"
        [ "$(identify -format %wx%h "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
    done
    [ -f "$root/usr/share/man/man1/qxtut-$program.1.gz" ] || fail "no manual page for $program"
done
[ -f "$root/usr/share/man/man1/qxtut.1.gz" ] || fail "no manual page for qxtut"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 fonts-unifont fonts-arphic-uming fonts-arphic-ukai; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
"$root/usr/bin/qxtut" --help | grep -q '^Usage: qxtut' || fail "qxtut --help says no usage"
echo "$name: $deb is clean"
