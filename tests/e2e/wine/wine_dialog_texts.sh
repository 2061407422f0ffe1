#!/bin/bash
# wine_dialog_texts.sh WINDOWS_PACKAGE DIALOG_TEXTS CUT_LABELS_DLL
# Run under an X server (xvfb-run), with WINEPREFIX set to the shared prefix.
#
# Every one-line static text of every dialog in the Windows build's programs and library fits
# its control as Wine lays the dialog out and measures the text (dialog_texts.exe: the host's
# own GetTextExtentPoint32 in the dialog's font): the drill's settings and setup's two dialogs,
# each found and checked. And the check itself finds cut texts: of a dialog whose labels run
# under its edit fields as one text with blanks (fixtures/cut_labels.rc), exactly those three.
# Message boxes are left out: the host sizes them to their text.
set -euo pipefail
windows=$1 dialog_texts=$2 cut_labels=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_common.sh"

cp -r "$windows/." "$work/package/"
cp "$dialog_texts" "$cut_labels" "$work/"
modules=()
for f in "$work/package/"*.exe "$work/package/"*.DLL; do modules+=(".\\package\\$(basename "$f")"); done
status=0
(cd "$work" && "${wine_env[@]}" "$wine" ./dialog_texts.exe "${modules[@]}") > "$work/package.txt" ||
    status=$?
tr -d '\r' < "$work/package.txt" | sed 's/^/  /'
[ "$status" = 0 ] || fail "the package's dialogs have cut texts (status $status)"
for dialog in 'drill.exe SETUPBOX' 'setup.exe SETUP' 'setup.exe INSTALL'; do
    grep -q "\\\\$dialog: [1-9][0-9]* texts" "$work/package.txt" || fail "$dialog was not checked"
done

status=0
(cd "$work" && "${wine_env[@]}" "$wine" ./dialog_texts.exe ".\\$(basename "$cut_labels")") \
    > "$work/fixture.txt" || status=$?
[ "$status" = 1 ] || fail "the cut labels were not found cut (status $status): $(cat "$work/fixture.txt")"
cut=$(tr -d '\r' < "$work/fixture.txt" | awk '$2 == "CUTLABELS" && $3 ~ /^[0-9]+$/ { print $3 }' |
      sort | tr '\n' ' ')
[ "$cut" = '1002 1004 1006 ' ] || fail "cut, by control: $cut, not 1002 1004 1006: $(cat "$work/fixture.txt")"
echo "wine_dialog_texts: ok"
