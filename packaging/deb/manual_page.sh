#!/usr/bin/env bash
# manual_page.sh PROGRAM SUMMARY VERSION STAMP - the manual page of qxtut or of one of its
# programs, in roff, on standard output.
set -euo pipefail
program=$1 summary=$2 version=$3 stamp=$4
date=$(date -u -d "@$stamp" +%F)
page=$([ "$program" = qxtut ] && echo qxtut || echo "qxtut-$program")
upper=$(echo "$page" | tr '[:lower:]' '[:upper:]')

synopsis="\\fB/usr/lib/qxtut/$program\\fR [\\fB/M:\\fR\\fIwindow\\fR]"
options=".TP
\\fB/M:\\fR\\fIwindow\\fR
The handle of the window of the program that started this one (the lesson menu); it is shown
again when this program ends."
case "$program" in
qxtut)
    synopsis="\\fBqxtut\\fR [\\fIprogram\\fR [\\fIargument\\fR ...]]"
    description="starts the lesson menu of qxtut on the data pack installed in
\\fI/usr/share/qxtut\\fR, or, given a \\fIprogram\\fR (\\fBdrill\\fR, \\fBkeys\\fR, \\fBsplit\\fR,
\\fBrecord\\fR, \\fBguide\\fR or \\fBsetup\\fR), that program with its arguments.
Every program reads its data files from the folder it runs in; \\fBqxtut\\fR runs them in the
data pack's folder, which nobody needs to write.
.PP
The lesson menu starts the root-key lesson, the decomposition lesson, the speed drill, the
progress window and the help, each of which hands back to the menu when it ends."
    options=".TP
\\fIprogram\\fR
One of \\fBtutor\\fR (the default), \\fBdrill\\fR, \\fBkeys\\fR, \\fBsplit\\fR, \\fBrecord\\fR,
\\fBguide\\fR or \\fBsetup\\fR."
    ;;
tutor)
    synopsis="\\fB/usr/lib/qxtut/tutor\\fR"
    description="is the lesson menu: its entries start the lessons, the progress window, the help
and setup, and each of them hands back to the menu when it ends."
    options=
    ;;
drill)
    description="is the speed drill: a practice text is typed through the learner's own input
method against the clock, and the run's speed in characters a minute, its misses and a remark
are shown at its end. Its settings (the text, where to start, the time limit) are kept in the
learner's data folder."
    ;;
keys)
    description="is the root-key lesson: one root at a time is shown and the learner presses the
key it lies on, while the on-screen keyboard shows where it is. The roots come in the pack's
groups, and the next group opens once every root so far is answered fast and surely."
    ;;
split)
    description="is the decomposition lesson: one character at a time, the learner types the
keys of its roots one by one, with a root's outline and then the help box as hints. Missed
characters come back soon, known ones ever later."
    ;;
record)
    synopsis="\\fB/usr/lib/qxtut/record\\fR [\\fB-book\\fR] [\\fB/M:\\fR\\fIwindow\\fR]"
    description="is the progress window: each lesson's speed and accuracy over time, this week's
practice, the error book with the roots of each character, and the keyboard tinted by misses.
\\fBF2\\fR exports the history as a CSV file for a teacher, offered in the learner's documents
folder (\\fBXDG_DOCUMENTS_DIR\\fR, else \\fI~/Documents\\fR, else the home folder)."
    options=".TP
\\fB-book\\fR
Opens no window but starts the speed drill on the characters of the error book.
$options"
    ;;
guide)
    synopsis="\\fB/usr/lib/qxtut/guide\\fR [\\fIpage\\fR] [\\fB/M:\\fR\\fIwindow\\fR]"
    description="is the help of every program and the code lookup: a character typed or pasted
shows its roots and code, keys typed list the characters of that code."
    options=".TP
\\fIpage\\fR
The help page to open first, such as \\fBdrill\\fR, \\fBkeys\\fR or \\fBabout\\fR; without one the
code lookup opens.
$options"
    ;;
setup)
    synopsis="\\fB/usr/lib/qxtut/setup\\fR [\\fB/u\\fR]"
    description="copies the package folder it runs in into a folder of the user's and makes a
program group for it in the menu. Started from the copy this package installs, it says that the
package is installed for every user already, and offers only a copy of the lessons in a folder
of the user's own, for a teacher to edit; it never writes under \\fI/usr\\fR."
    options=".TP
\\fB/u\\fR
Removes the program group and the record of an install made by setup (run by its
\\fIuninstall.sh\\fR)."
    ;;
esac

cat <<ROFF
.TH $upper 1 $date "qxtut $version" "qxtut"
.SH NAME
$page \\- $(echo "$summary" | sed 's/^./\L&/')
.SH SYNOPSIS
$synopsis
.br
\\fB$([ "$program" = qxtut ] && echo qxtut || echo "/usr/lib/qxtut/$program")\\fR \\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR
.SH DESCRIPTION
\\fB$([ "$program" = qxtut ] && echo qxtut || echo "$program")\\fR $description
.PP
The programs of qxtut teach a shape-based input method of Traditional Chinese; the lessons
installed with this package teach Cangjie. Their texts are in Traditional Chinese.
.SH OPTIONS
$options
.TP
\\fB\\-\\-help\\fR
Shows the usage and ends.
.TP
\\fB\\-\\-version\\fR
Shows the version and ends.
.SH FILES
.TP
\\fI/usr/share/qxtut\\fR
The data pack: the lessons, pictures and \\fIQXTUT.INI\\fR, read from the folder a program runs in.
.TP
\\fI\$XDG_DATA_HOME/qxtut\\fR (\\fI~/.local/share/qxtut\\fR)
The learner's record (\\fIhistory.txt\\fR), the drill's settings and the error book's practice
text. Removing the package leaves it in place.
.SH ENVIRONMENT
.TP
\\fBQX_BACKEND\\fR
\\fBheadless\\fR runs the programs without a display.
.TP
\\fBXDG_DATA_HOME\\fR
Where the learner's folder lies.
.SH SEE ALSO
ROFF
first=1
for p in qxtut tutor drill keys split record guide setup; do
    page_of=$([ "$p" = qxtut ] && echo qxtut || echo "qxtut-$p")
    [ "$page_of" = "$page" ] && continue
    [ "$first" = 1 ] || printf ',\n'
    printf '\\fB%s\\fR(1)' "$page_of"
    first=0
done
printf '\n'
