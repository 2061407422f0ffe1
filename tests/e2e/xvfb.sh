# shellcheck shell=bash
# xvfb.sh - sourced by the whole-program scripts. xvfb_start LOG XVFB-ARGUMENTS... starts Xvfb on
# a display of its own, sets xvfb_pid, and exports DISPLAY once the server takes clients; false
# when no server could be started (LOG has the last one's words).
# Xvfb -displayfd alone takes the lowest free number, so servers starting at once contend for it
# (tests on a shared machine, and in chroots, whose lock files are not seen here although their
# sockets are): a starting server can hold for a moment a socket another listens on, and a client
# meant for one reaches the other or none. Here each start names its own number: Xvfb takes it
# whole (its lock file and both its sockets) or ends at once, and the next number is tried.
xvfb_start() {
    local log=$1 ready n _
    shift
    ready=$(mktemp)
    n=$((100 + RANDOM % 800))
    for _ in $(seq 50); do
        : >"$ready"
        # -displayfd with a number: Xvfb writes the number once it takes clients.
        Xvfb ":$n" -displayfd 3 -nolisten tcp "$@" 3>"$ready" >"$log" 2>&1 &
        xvfb_pid=$!
        while [ ! -s "$ready" ] && kill -0 "$xvfb_pid" 2>/dev/null; do sleep 0.05; done
        if [ -s "$ready" ]; then
            DISPLAY=":$(head -n1 "$ready")"
            export DISPLAY
            rm -f "$ready"
            return 0
        fi
        wait "$xvfb_pid" 2>/dev/null || true
        n=$((n + 1))
    done
    rm -f "$ready"
    return 1
}
