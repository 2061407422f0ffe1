#!/usr/bin/env bash
# make_deb.sh PACKAGE_FOLDER VERSION OUTPUT_FOLDER - makes OUTPUT_FOLDER/qxtut_VERSION_ARCH.deb
# from a built package folder with dpkg-deb: the programs and libraries in /usr/lib/qxtut, the
# data pack in /usr/share/qxtut, /usr/bin/qxtut, menu entries, icons, AppStream data, manual
# pages and the copyright file. Depends comes from dpkg-shlibdeps and the fonts the programs open.
set -euo pipefail
package=$(realpath "$1") version=$2 out=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
top=$(realpath "$here/../..")
arch=$(dpkg --print-architecture)
umask 022

work="$out/deb"
rm -rf "$work"
root="$work/debian/qxtut"
mkdir -p "$root"/usr/{bin,lib/qxtut,share/qxtut,share/applications,share/metainfo,share/man/man1,share/doc/qxtut}

# The date of the commit built, so that two builds of one commit make the same package.
stamp=$(git -C "$top" log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH=$stamp

# Programs and libraries apart from the data pack; they find each other through $ORIGIN.
for f in "$package"/*; do
    if [ -f "$f" ] && head -c 4 "$f" | grep -q $'^\x7fELF'; then
        install -m 755 "$f" "$root/usr/lib/qxtut/"
    else
        install -m 644 "$f" "$root/usr/share/qxtut/"
    fi
done
chmod 644 "$root"/usr/lib/qxtut/*.so
# The programs also appear in the pack, as links, so that setup's copy for a teacher holds them.
for f in "$root"/usr/lib/qxtut/*; do
    [ -L "$f" ] && continue
    ln -s "../../lib/qxtut/${f##*/}" "$root/usr/share/qxtut/${f##*/}"
done
# setup started from the packaged copy knows it is the system's.
printf 'This pack was installed by the Debian package qxtut.\n' >"$root/usr/share/qxtut/SYSTEM.INS"
# setup reads its script beside itself.
ln -s ../../share/qxtut/setup.dat "$root/usr/lib/qxtut/setup.dat"
install -m 755 "$here/qxtut.sh" "$root/usr/bin/qxtut"

# A menu entry, an icon and a manual page for every program.
while IFS='|' read -r program id name zh_name summary zh_summary keywords; do
    case "$program" in '' | '#'*) continue ;; esac
    for size in 32 64 128; do
        dir="$root/usr/share/icons/hicolor/${size}x${size}/apps"
        mkdir -p "$dir"
        convert "$top/$program/$program.ico[0]" -filter point -resize "${size}x${size}" \
            -define png:exclude-chunks=date,time -strip "PNG32:$dir/io.github.qxtut.$id.png"
    done
    cat >"$root/usr/share/applications/io.github.qxtut.$id.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=$name
Name[zh_TW]=$zh_name
Comment=$summary
Comment[zh_TW]=$zh_summary
Keywords=$keywords
Exec=/usr/lib/qxtut/$program
Path=/usr/share/qxtut
Icon=io.github.qxtut.$id
Terminal=false
Categories=Education;Languages;
StartupWMClass=qxtut-$program
DESKTOP
    "$here/manual_page.sh" "$program" "$summary" "$version" "$stamp" \
        >"$root/usr/share/man/man1/qxtut-$program.1"
done <"$here/programs.txt"
"$here/manual_page.sh" qxtut "start the lessons of qxtut" "$version" "$stamp" \
    >"$root/usr/share/man/man1/qxtut.1"
gzip -9n "$root"/usr/share/man/man1/*.1

sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$(date -u -d "@$stamp" +%F)/" \
    "$here/io.github.qxtut.Tutor.metainfo.xml" >"$root/usr/share/metainfo/io.github.qxtut.Tutor.metainfo.xml"
chmod 644 "$root/usr/share/metainfo/io.github.qxtut.Tutor.metainfo.xml"

install -m 644 "$here/copyright" "$root/usr/share/doc/qxtut/copyright"
{
    printf 'qxtut (%s) unstable; urgency=medium\n\n' "$version"
    printf '  * Packaged from commit %s.\n\n' "$(git -C "$top" rev-parse --short HEAD 2>/dev/null || echo unknown)"
    printf ' -- qxtut developers <qxtut@users.noreply.github.com>  %s\n' "$(date -R -u -d "@$stamp")"
} | gzip -9n >"$root/usr/share/doc/qxtut/changelog.gz"
mkdir -p "$root/usr/share/lintian/overrides"
install -m 644 "$here/lintian-overrides" "$root/usr/share/lintian/overrides/qxtut"

# The control file: shared libraries the binaries need, and the fonts the programs open.
mkdir -p "$root/DEBIAN"
cat >"$work/debian/control" <<CONTROL
Source: qxtut

Package: qxtut
Architecture: $arch
CONTROL
(cd "$work" && dpkg-shlibdeps -O -e"debian/qxtut/usr/lib/qxtut/"{tutor,drill,keys,split,record,guide,setup} \
    -e"debian/qxtut/usr/lib/qxtut/"{libqxwin.so,libqxshare.so} >"$work/substvars" 2>"$work/shlibdeps.log") ||
    { cat "$work/shlibdeps.log" >&2; exit 1; }
# The package's own libraries have no version in their names, being private to it; any other
# complaint is shown.
grep -v "can't extract name and version from library name 'libqx" "$work/shlibdeps.log" >&2 || true
depends=$(sed -n 's/^shlibs:Depends=//p' "$work/substvars")
depends="$depends, fonts-unifont, fonts-arphic-uming, fonts-arphic-ukai"
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
cat >"$root/DEBIAN/control" <<CONTROL
Package: qxtut
Version: $version
Architecture: $arch
Maintainer: qxtut developers <qxtut@users.noreply.github.com>
Installed-Size: $size
Depends: $depends
Section: education
Priority: optional
Homepage: https://github.com/qxtut/qxtut
Description: tutor for a shape-based input method of Traditional Chinese
 qxtut teaches typing Traditional Chinese with a shape-based input method, in
 which every character is typed as the keys of the roots it is made of. The
 default lessons teach Cangjie.
 .
 A lesson menu starts the root-key lesson (one root at a time, found on an
 on-screen keyboard), the decomposition lesson (characters split into their
 roots, with hints and a review queue), a speed drill typed through the
 learner's own input method, the progress window with its error book and an
 export for a teacher, and the help with its code lookup. Teachers may copy
 the lessons into a folder of their own and edit them as data files.
CONTROL
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$stamp" {} +

deb="$out/qxtut_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
