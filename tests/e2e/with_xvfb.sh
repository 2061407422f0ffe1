#!/bin/bash
# with_xvfb.sh [-s "XVFB-ARGUMENTS"] COMMAND... - runs COMMAND with DISPLAY on an Xvfb of its own
# (a 1280x1024x24 screen unless told), which ends with it; the status is COMMAND's.
set -u
args=(-screen 0 1280x1024x24)
if [ "${1:-}" = -s ]; then
    read -ra args <<<"$2"
    shift 2
fi
# shellcheck source-path=SCRIPTDIR source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
log=$(mktemp)
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null; rm -f "$log"' EXIT
xvfb_start "$log" "${args[@]}" || {
    echo "with_xvfb: Xvfb did not start: $(tail -3 "$log" | tr '\n' ' ')" >&2
    exit 1
}
"$@"
