#!/usr/bin/env bash
# The game as a screen reader meets it: the real program under Xvfb with a
# private D-Bus session and accessibility bus, its accessible tree read over
# AT-SPI while two runs are played: every box as it opens, every key and
# button, the counters after a wrong and a right answer, the staff after the
# right one, and the names that Tab walks through.
#
# usage: accessible.sh PROGRAM
set -euo pipefail
program=$1
checker=/usr/bin/python3  # Debian's, which has pyatspi
tree="$(cd "$(dirname "$0")" && pwd)/accessible_tree.py"
launcher=/usr/libexec/at-spi-bus-launcher

# Skipped only where the test packages are missing.
missing=
for tool in "$checker" "$launcher" /usr/libexec/at-spi2-registryd; do [ -x "$tool" ] || missing+=" $tool"; done
for tool in dbus-launch dbus-send xdotool Xvfb; do command -v "$tool" >/dev/null || missing+=" $tool"; done
[ -z "$missing" ] && ! "$checker" -c 'import pyatspi' 2>/dev/null && missing+=" pyatspi"
if [ -n "$missing" ]; then
    echo "SKIP: missing$missing (scripts/packages.sh, TEST_PACKAGES)"
    exit 77
fi

source "$(dirname "$0")/lib.sh"

source "$(dirname "$0")/atspi.sh"

check() { timeout 120 "$checker" "$tree" "$@" || fail "accessible tree: $*"; }

# The box now open reads TEXT; closes it with Enter.
read_box() {
    local box=$1
    check box "$pid" "$2" >/dev/null
    confirm "$box"
}

# Clicks New sound, once key 9 (never an answer), then white keys 1 to 8 until
# the success box opens; checks the box and closes it. Sets key and wrong.
notes=(- do re mi fa sol la si do)
play_turn() {
    local main=$1 outcome
    new_sound "$main"
    wrong=$((wrong + 1))
    white_key "$main" 9
    check window "$pid" "$record" "$player" "$right" "$wrong" "" enabled
    for key in 1 2 3 4 5 6 7 8; do
        white_key "$main" "$key"
        outcome=$(check answered "$pid" "$wrong")
        if [ "$outcome" = right ]; then
            right=$((right + 1))
            read_box "$(wait_for "$BOX")" "Bravo sei davvero un musicista formidabile. La nota è ${notes[key]}"
            return 0
        fi
        wrong=$((wrong + 1))
    done
    fail "no key gave the success message"
}

echo "first run: no record yet; the boxes at the start and at the end read"
start
prompt=$(wait_for "$BOX")
xdotool windowfocus --sync "$prompt" 2>/dev/null || true
xdotool type --delay 20 "Giulia"
xdotool key Return
wait_gone "$prompt"
read_box "$(wait_for "$BOX")" " Giulia vediamo se sei un vero campione  "
main=$(wait_for "$MAIN")
record="Ancora nessun record" player=Giulia right=0 wrong=0
check window "$pid" "$record" "$player" 0 0 "" enabled
play_turn "$main"
menu "$main" "$MENU_ESCI"
read_box "$(wait_for "$FAREWELL")" "Ciao Giulia, alla prossima sfida!"
read_box "$(wait_for "$BOX")" "Ok ho registrato il tuo record, campione"  # shown spelled out
ended

echo "second run: the record row as a sentence, Tab round the window, a wrong and a right answer"
start
main=$(enter "Marco")
record="Il record è di Giulia con punti 1" player=Marco right=0 wrong=0
check window "$pid" "$record" "$player" 0 0 "" enabled
xdotool windowfocus --sync "$main" 2>/dev/null || true
check tabs "$pid"
play_turn "$main"
check window "$pid" "$record" "$player" "$right" "$wrong" "$(check staff-note "$key")" disabled
check dump "$pid" | sed -n '/^  frame/,/^    menu bar/p' | sed '$d'
exit_by_menu "$main"  # a tie: no record box
ended

[ -s "$work/stderr" ] && fail "the program wrote on stderr"
echo "the accessible tree reads as expected"
