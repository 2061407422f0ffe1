#!/bin/sh
# qxtut - starts a program of qxtut on the data pack installed with it.
set -e
pack=/usr/share/qxtut
programs=/usr/lib/qxtut
case "${1:-}" in
--help | -h)
    cat <<'TEXT'
Usage: qxtut [PROGRAM [ARGUMENT...]]
Starts the lesson menu of qxtut (tutor) on the data pack in /usr/share/qxtut, or PROGRAM
(drill, keys, split, record, guide, setup) with its ARGUMENTs.

The learner's record is kept in $XDG_DATA_HOME/qxtut (~/.local/share/qxtut); exports are
offered in the documents folder. QX_BACKEND=headless runs the programs without a display.

  --help     show this text and end
  --version  show the version and end

See qxtut(1).
TEXT
    exit 0
    ;;
--version)
    exec "$programs/tutor" --version
    ;;
tutor | drill | keys | split | record | guide | setup)
    program=$1
    shift
    ;;
*)
    program=tutor
    ;;
esac
cd "$pack"
exec "$programs/$program" "$@"
