# Driving the real program under Xvfb as a person would; sourced by the
# end-to-end scripts, which set $program.
work=$(mktemp -d)
xvfb=
pid=

cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    declare -F extra_cleanup >/dev/null && extra_cleanup
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/stderr" ] && sed 's/^/  program: /' "$work/stderr" >&2
    exit 1
}

# -noreset: the server would otherwise restart whenever the last client leaves,
# between two runs, and a program starting at that moment could not connect.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
# Letters the tests type that the server's keyboard lacks get a key of their
# own now: xdotool would otherwise remap a spare key for each one while
# typing, and a program that reads the new map late gets the wrong letter.
xmodmap -e "keycode 93 = ediaeresis Ediaeresis" 2>/dev/null || fail "xmodmap could not map the test's letters"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
records="$XDG_DATA_HOME/quintavo"

# Window titles: boxes without a title of their own show "Quintavo", the main
# window "Quintavo " (with its blank), the farewells "Data " and the date.
BOX='^Quintavo$'
MAIN='^Quintavo $'
FAREWELL='^Data [0-9]{2}/[0-9]{2}/[0-9]{2}$'

# Menu bar entries (x in the bar) and places on the window's surface, in pixels.
MENU_Y=9
MENU_RISPOSTE=215
MENU_ESCI=452
MENU_MICROFONO=279
MENU_BAR=19

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }

# Waits for a visible window whose title matches, other than $2; prints its id.
wait_for() {
    local pattern=$1 other=${2:-none} id
    for _ in $(seq 600); do
        for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
            [ "$id" != "$other" ] && { echo "$id"; return 0; }
        done
        sleep 0.05
    done
    fail "no window matching '$pattern'"
}

wait_gone() {
    for _ in $(seq 600); do
        xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.05
    done
    fail "window $1 did not close"
}

# Closes a box with Enter, which presses its OK button.
confirm() {
    local id=$1
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key Return
    wait_gone "$id"
}

start() {
    "$program" 2>"$work/stderr" &
    pid=$!
}

# The program has ended with status 0.
ended() {
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && fail "the program is still running"
    wait "$pid" || fail "the program ended with status $?"
    pid=
}

# Types the name at "Come ti chiami?" and confirms the greeting; prints the main window.
enter() {
    local prompt greeting
    prompt=$(wait_for "$BOX")
    xdotool windowfocus --sync "$prompt" 2>/dev/null || true
    [ -n "$1" ] && xdotool type --delay 20 "$1"
    xdotool key Return
    wait_gone "$prompt"
    greeting=$(wait_for "$BOX")
    confirm "$greeting"
    wait_for "$MAIN"
}

click_at() { xdotool mousemove --window "$1" "$2" "$(($3 + MENU_BAR))" click 1; sleep 0.1; }
new_sound() { click_at "$1" 640 396; }
white_key() { click_at "$1" $((164 + 40 * ($2 - 1))) 420; }
menu() { xdotool mousemove --window "$1" "$2" "$MENU_Y" click 1; sleep 0.2; }

# Clicks New sound, then white keys 1 to 8 until the success message opens,
# and closes it.
answer() {
    local main=$1 key box
    new_sound "$main"
    for key in 1 2 3 4 5 6 7 8; do
        white_key "$main" "$key"
        for _ in $(seq 10); do
            box=$(visible "$BOX")
            [ -n "$box" ] && { confirm "$box"; return 0; }
            sleep 0.05
        done
    done
    fail "no key gave the success message"
}

exit_by_menu() {
    local farewell
    menu "$1" "$MENU_ESCI"
    farewell=$(wait_for "$FAREWELL")
    confirm "$farewell"
}

record_is() {
    [ "$(od -An -c "$records/note.txt" | tr -s ' ')" = "$(printf '%s' "$1" | od -An -c | tr -s ' ')" ] ||
        fail "note.txt holds '$(od -An -c "$records/note.txt")', not '$1'"
    [ "$(od -An -c "$records/nnote.txt" | tr -s ' ')" = "$(printf '%s' "$2" | od -An -c | tr -s ' ')" ] ||
        fail "nnote.txt holds '$(od -An -c "$records/nnote.txt")', not '$2'"
}


# Closes every box titled "Quintavo" until the main window shows; prints
# the main window and, on stderr, how many boxes there were.
past_boxes() {
    local box main count=0
    for _ in $(seq 400); do
        main=$(visible "$MAIN")
        box=$(visible "$BOX")
        if [ -n "$box" ]; then
            confirm "$box"
            count=$((count + 1))
        elif [ -n "$main" ]; then
            echo "$main"
            echo "$count" >"$work/boxes"
            return 0
        else
            sleep 0.05
        fi
    done
    fail "the main window never showed"
}

# Closes boxes until the program has ended.
boxes_until_end() {
    local box
    for _ in $(seq 400); do
        kill -0 "$pid" 2>/dev/null || { ended; return 0; }
        box=$(visible "$BOX")
        [ -n "$box" ] && confirm "$box" || sleep 0.05
    done
    fail "the program did not end"
}
