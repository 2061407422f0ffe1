# im_practice.sh - sourced by the drills through a real input method (ibus_drill.sh,
# fcitx_drill.sh). im_session starts the session: its own home and Xvfb display. im_practice
# is a learner's session in it: tutor on a copy of PACKAGE with the SDL backend. Return starts
# the first entry's first item, the root-key lesson, which turns the input method off for its
# window: the keys a, s and d pressed there reach it as plain keys (its record holds the three
# answers A, S and D), and F4 ends it. Four Downs and Return start the drill; Escape in the settings
# dialog ends it, tutor comes back, and Right, Left, four Downs and Return start it again. Return
# accepts the settings, and the first 30 grid characters are typed with xdotool as a learner's fingers type
# them, from the plan (the lines of "$plan": Big5 code, character, keys, commit key). On the way:
# the candidate list opens just under the root hints in the cursor's column, off the grid and the
# hints; a wrong character (another character's keys) beeps and counts nothing; the Latin-letter warning never shows
# while the input method is on, and shows once it is off. F5 finishes, F4 closes: the record's
# start position has moved by 30, tutor's window is back, and F4 with Return ends it. With
# SHOTS, the drill mid-run (candidates open) is saved there as drill_<im_id>.png.
#
# The caller sets package, qxdrive, shots, im_id (a short name), im_name (as people call it),
# im_panel (the name of its candidate window, for xdotool search --name), and defines skip,
# im_stop (ends the input method), im_on (turns it on for the window with the keyboard, when it
# is not on already) and im_latin (switches it to plain US letters).

im_session() {
    work=$(mktemp -d "/tmp/qx-$im_id-XXXXXX")
    chmod 700 "$work"
    xvfb_pid=''
    tutor_pid=''
    cleanup() {
        [ -n "$tutor_pid" ] && pkill -P "$tutor_pid" 2>/dev/null
        [ -n "$tutor_pid" ] && kill "$tutor_pid" 2>/dev/null
        im_stop
        [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
        wait 2>/dev/null
        rm -rf "$work"
    }
    trap cleanup EXIT
    fail() {
        echo "FAIL: $*"
        [ -f "$work/tutor.out" ] && grep -v '^ALSA' "$work/tutor.out" | tail -20
        exit 1
    }
    x_windows() {
        for w in $(xdotool search --name '' 2>/dev/null); do
            echo "$w [$(xdotool getwindowname "$w")] $(xdotool getwindowgeometry "$w" | tr '\n' ' ')"
        done
    }
    # wait_for SECONDS COMMAND...: polls COMMAND every 0.1 s; false at the time limit.
    wait_for() {
        local seconds=$1
        shift
        for _ in $(seq $((seconds * 10))); do
            "$@" && return 0
            sleep 0.1
        done
        return 1
    }
    # wait_until WHAT SECONDS COMMAND...: as wait_for, and fails the test at the time limit.
    wait_until() {
        local what=$1
        shift
        wait_for "$@" || fail "gave up waiting for $what"
    }

    # The session's own home, so that the input method, its settings and its user tables stay here.
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
    export XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work
    mkdir -p "$HOME"
    exec 3>"$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/displayfd" ] && break
        sleep 0.05
    done
    [ -s "$work/displayfd" ] || skip "Xvfb did not start: $(tail -1 "$work/xvfb.log")"
    DISPLAY=":$(head -n1 "$work/displayfd")"
    export DISPLAY
}

im_practice() {
    cp -r "$package/." "$work/pack/"
    cd "$work/pack" || fail "no copy of the package"
    rm -f "$XDG_DATA_HOME/qxtut/QXDRL.REC"
    export QX_BACKEND=sdl QX_SCALE=1 QX_AUTOMATION=1 SDL_AUDIODRIVER=dummy
    ./tutor >"$work/tutor.out" 2>&1 &
    tutor_pid=$!

    # The drill that tutor runs (one that has ended stays a zombie until tutor's next start).
    drill_pid() {
        local p
        for p in $(pgrep -P "$tutor_pid" -x drill); do
            [ "$(ps -o stat= -p "$p" | cut -c1)" = Z ] || echo "$p"
        done
    }
    tutor_shown() { [ -n "$(xdotool search --onlyvisible --pid "$tutor_pid" 2>/dev/null)" ]; }
    tutor_hidden() { ! tutor_shown; }
    drill_gone() { [ -z "$(drill_pid)" ]; }
    dialog_open() { "$qxdrive" --pid "$drill" dialog >/dev/null 2>&1; }
    log() { "$qxdrive" --pid "$drill" log; }
    count_of() { log | grep -c "$1"; }
    # The keyboard is in the window titled TITLE: nobody but the programs and qxwin moves it (there
    # is no window manager), as a learner expects it to move.
    keyboard_in() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]; }

    # The root-key lesson, the first item: plain keys with the input method on, then F4.
    keys_pid() { pgrep -P "$tutor_pid" -x keys | head -n 1; }
    has_keys() { [ -n "$(keys_pid)" ] && [ "$(ps -o stat= -p "$(keys_pid)" | cut -c1)" != Z ]; }
    keys_gone() { ! has_keys; }
    wait_until "the menu" 20 tutor_shown
    wait_until "the keyboard in tutor" 10 keyboard_in 穹鍵輸入法教學軟體
    # The pointer over the list's first line (y 150 to 170 in the menu) highlights it; the X
    # server's own pointer starts over whatever line lies in the middle of the screen.
    xdotool mousemove --window "$(xdotool search --onlyvisible --pid "$tutor_pid" | head -1)" 100 160
    sleep 0.2
    xdotool key Return
    wait_until "the root-key lesson to start" 20 has_keys
    wait_until "the keyboard in the root-key lesson" 10 keyboard_in 字根鍵位
    sleep 0.3
    xdotool key Return # past the first group's roots shown on the keyboard
    sleep 0.3
    for key in a s d; do
        xdotool key "$key"
        sleep 0.8 # the key pair's animation (longer after a miss), then the next root
    done
    xdotool key F4
    wait_until "the root-key lesson to end" 10 keys_gone
    given=$(awk -F'\t' '$1 == "answer" && $3 == "keys" { printf "%s", $6 }' "$XDG_DATA_HOME/qxtut/history.txt")
    [ "$given" = ASD ] || fail "the root-key lesson recorded the keys '$given', expected ASD"
    wait_until "tutor to come back from the root-key lesson" 10 tutor_shown
    wait_until "the keyboard in tutor" 10 keyboard_in 穹鍵輸入法教學軟體

    # The drill, the course's fifth step: Escape leaves it, and tutor comes back.
    xdotool key Down Down Down Down Return
    has_drill() { [ -n "$(drill_pid)" ]; }
    wait_until "the drill to start" 20 has_drill
    drill=$(drill_pid)
    wait_until "the settings dialog" 20 dialog_open
    wait_until "the keyboard in the settings dialog" 10 keyboard_in 練習設定
    xdotool key Escape
    wait_until "the drill to end" 10 drill_gone
    wait_until "tutor to come back" 10 tutor_shown
    wait_until "the keyboard in tutor" 10 keyboard_in 穹鍵輸入法教學軟體
    [ "$(od -An -tu2 -j80 -N2 "$XDG_DATA_HOME/qxtut/QXDRL.REC" | tr -d ' ')" = 1 ] || fail "record after a cancel"

    # Right, then Left: the first entry again; four Downs and Return start the drill.
    sleep 0.3
    xdotool key Right
    sleep 0.5
    [ -z "$(drill_pid)" ] || fail "the second entry started an item"
    xdotool key Left Down Down Down Down Return
    wait_until "the drill to start again" 20 has_drill
    drill=$(drill_pid)
    wait_until "tutor to hide" 10 tutor_hidden
    wait_until "the settings dialog" 20 dialog_open
    wait_until "the keyboard in the settings dialog" 10 keyboard_in 練習設定
    xdotool key Return
    dialog_closed() { ! dialog_open; }
    wait_until "the settings dialog to close" 10 dialog_closed
    window=$(xdotool search --onlyvisible --pid "$drill" | head -1)
    [ -n "$window" ] || fail "no drill window"
    eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y: the client area's origin
    wait_until "the keyboard in the drill" 10 keyboard_in "快 手 訓 練"
    im_on || fail "$im_name did not turn on in the drill"
    # The input method hears of the window's focus over its own bus, a moment after the window
    # has the keyboard; keys typed before that reach the drill as plain keys.
    sleep 1

    # The candidate window, a window of the input method's panel, while a character is being composed.
    panel_windows() {
        local w
        for w in $(xdotool search --onlyvisible --name "$im_panel" 2>/dev/null); do
            xdotool getwindowgeometry "$w" | tr '\n' ' '
        done
    }
    # candidates_at X Y TOP: the list's top left at X,Y, or, when it is too high to fit below Y on
    # the screen, its bottom no lower than TOP (the top of the cursor's row).
    candidates_at() {
        local w
        for w in $(xdotool search --onlyvisible --name "$im_panel" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$w" | sed 's/^/C/')"
            if [ $(($2 + CHEIGHT)) -gt 768 ]; then
                [ $((CY + CHEIGHT)) -le "$3" ] || continue
            else
                [ "$CY" = "$2" ] || continue
            fi
            [ "$CX" = "$1" ] && return 0
            # A list too wide to fit there is moved left until it meets the screen's edge.
            [ "$CX" -lt "$1" ] && [ $((CX + CWIDTH)) = 1024 ] && return 0
        done
        return 1
    }
    # type_character KEYS COMMIT N: the keys of the Nth character to type (from 0); with them down
    # the candidate list must open in its cell's column just under the root hints (308 to 336,
    # kept off to 338), covering none of them nor the grid below the cursor, or, where the screen
    # has no room for it there, above the cursor's row (DlgBox 32,56 to 296; cells of 24 pixels,
    # 24 to a row; the screen 768 high).
    press_keys() {
        # shellcheck disable=SC2046 # one argument per key
        xdotool key --delay 60 $(printf '%s' "$1" | sed 's/./& /g')
    }
    type_character() {
        local keys=$1 commit=$2 cell=$3
        press_keys "$keys"
        local x=$((X + 32 + cell % 24 * 24)) y=$((Y + 338)) top=$((Y + 56 + cell / 24 * 24))
        if ! wait_for 5 candidates_at "$x" "$y" "$top"; then
            x_windows
            fail "no candidates at $x,$y for cell $cell; the panel's windows: $(panel_windows)"
        fi
        if [ -n "$shots" ] && [ "$cell" = 27 ]; then
            import -window root -crop "640x442+$X+$Y" +repage "$shots/drill_$im_id.png"
        fi
        xdotool key "$commit"
        sleep 0.15
    }
    field() { printf '%s\n' "${lines[$1]}" | cut -d' ' -f"$2"; }

    for cell in $(seq 0 29); do
        if [ "$cell" = 10 ]; then
            # Another character's keys at cell 10: a beep, and the cursor stays (the candidates of
            # the next character open at cell 10 again).
            [ "$(count_of beep)" = 0 ] || fail "beeps before the wrong character: $(log)"
            type_character "$(field 13 3)" "$(field 13 4)" 10
            beeped() { [ "$(count_of beep)" = 1 ]; }
            wait_until "the beep of the wrong character" 5 beeped
        fi
        type_character "$(field "$cell" 3)" "$(field "$cell" 4)" "$cell"
    done
    sleep 0.5
    [ "$(count_of beep)" = 1 ] || fail "expected the one beep of the wrong character: $(log)"
    [ "$(count_of msgbox)" = 0 ] || fail "a message while the input method was on: $(log)"
    # The 31st candidate list opens in cell 30's column (the record below shows the 30 counted).
    press_keys "$(field 30 3)"
    wait_until "the candidates at cell 30" 5 candidates_at $((X + 32 + 6 * 24)) $((Y + 338)) \
        $((Y + 56 + 24))
    xdotool key Escape
    sleep 0.3

    # With the input method off a letter is a Latin letter: the warning, which Return closes.
    im_latin || fail "no plain US keyboard to switch to"
    sleep 0.3
    xdotool key q
    warned() { [ "$(count_of msgbox)" = 1 ]; }
    wait_until "the Latin-letter warning" 5 warned
    log | grep -q "請切換至倉頡輸入法來練習輸入！" || fail "the wrong message: $(log)"
    sleep 0.3
    xdotool key Return
    wait_until "the warning to close" 5 dialog_closed
    wait_until "the keyboard back in the drill" 10 keyboard_in "快 手 訓 練"

    # F5 finishes the run, F4 closes the drill: the record's start moved by the 30 counted, and
    # tutor is back.
    xdotool key F5
    sleep 0.5
    xdotool key F4
    wait_until "the drill to end" 10 drill_gone
    wait_until "tutor to come back" 10 tutor_shown
    start=$(od -An -tu2 -j80 -N2 "$XDG_DATA_HOME/qxtut/QXDRL.REC" | tr -d ' ')
    [ "$start" = 31 ] || fail "record start $start after 30 characters from 1"

    # And tutor takes keys again: F4, then Return (OK) to its question, ends it with 0.
    wait_until "the keyboard in tutor" 10 keyboard_in 穹鍵輸入法教學軟體
    xdotool key F4
    sleep 0.5
    xdotool key Return
    tutor_ended() { ! kill -0 "$tutor_pid" 2>/dev/null; }
    wait_until "tutor to end" 10 tutor_ended
    status=0
    wait "$tutor_pid" || status=$?
    tutor_pid=''
    [ "$status" = 0 ] || fail "tutor ended with $status"
    echo "${im_id}_drill: 30 characters typed through $im_name, 1 wrong one beeped; ok"
}
