#!/usr/bin/env bash
# Listening by ear in the real program under Xvfb, with a microphone that
# the test plays rendered recorder notes into (microphone.sh): with the
# entry off nothing records; turned on, a note held is a key clicked, the
# counters move as clicks would move them and the record is kept; the
# choice is there at the next start; a missing or vanished microphone is
# said and listening goes off, and play goes on by clicks.
#
# usage: listen.sh PROGRAM CORPUS_DIR
set -euo pipefail
program=$1
corpus=$2
checker=/usr/bin/python3  # Debian's, which has pyatspi
tree="$(cd "$(dirname "$0")" && pwd)/accessible_tree.py"
launcher=/usr/libexec/at-spi-bus-launcher
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/atspi.sh"
source "$(dirname "$0")/microphone.sh"
export XDG_CONFIG_HOME="$work/config"

check() { timeout 120 "$checker" "$tree" "$@" || fail "accessible tree: $*"; }

# The recorder's notes, do to si, as a soprano recorder sounds them: an octave above the keys.
names=(do re mi fa sol la si)
midi=(72 74 76 77 79 81 83)
for i in "${!names[@]}"; do "$(dirname "$0")/corpus_note.py" "$corpus" recorder "${midi[i]}" "$work/${names[i]}.wav"; done
"$(dirname "$0")/corpus_note.py" "$corpus" recorder 73 "$work/do-diesis.wav"

# The entry "Rispondi suonando o cantando", in the menu "Microfono".
toggle_listening() {
    menu "$1" "$MENU_MICROFONO"
    xdotool key Down Return
    sleep 0.3
}

# The game's own note or key (1.5 s) and its ring in the room are no answer:
# a child plays once they are over.
after_the_games_sound() { sleep 2; }

# After New sound, the recorder's notes from do up, one by one, until the
# success box opens; checks the counter after each wrong one.
answer_by_ear() {
    local main=$1 i outcome
    new_sound "$main"
    after_the_games_sound
    for i in "${!names[@]}"; do
        mic_play "$work/${names[i]}.wav"
        outcome=$(check answered "$pid" "$wrong")
        if [ "$outcome" = right ]; then
            right=$((right + 1))
            check box "$pid" "Bravo sei davvero un musicista formidabile. La nota è ${names[i]}" >/dev/null
            confirm "$(wait_for "$BOX")"
            return 0
        fi
        wrong=$((wrong + 1))
        after_the_games_sound  # the key heard plays its note
    done
    fail "no note of the recorder gave the success message"
}

echo "off at first: no recording stream; on, the recorder answers as clicks would"
start
main=$(enter "Viola")
sleep 1
[ "$(capture_streams)" = 0 ] || fail "a recording stream is open with listening off: $(pactl list short source-outputs)"
check listening "$pid" off
toggle_listening "$main"
check listening "$pid" on
for _ in $(seq 50); do [ "$(capture_streams)" = 1 ] && break; sleep 0.1; done
[ "$(capture_streams)" = 1 ] || fail "no recording stream with listening on"
right=0 wrong=0
answer_by_ear "$main"
# A note nearest a black key answers nothing; a click still answers.
new_sound "$main"
after_the_games_sound
mic_play "$work/do-diesis.wav"
sleep 1
check counters "$pid" "$right" "$wrong"
answer "$main"
right=$((right + 1))
exit_by_menu "$main"
confirm "$(wait_for "$BOX")"  # the record
ended
record_is $'2\r\n' $'Viola\r\n'

echo "the next start listens again, until the entry turns it off"
start
main=$(enter "Viola")
check listening "$pid" on
for _ in $(seq 50); do [ "$(capture_streams)" = 1 ] && break; sleep 0.1; done
[ "$(capture_streams)" = 1 ] || fail "no recording stream at the start, listening left on"
toggle_listening "$main"
check listening "$pid" off
for _ in $(seq 50); do [ "$(capture_streams)" = 0 ] && break; sleep 0.1; done
[ "$(capture_streams)" = 0 ] || fail "the recording stream stayed open with listening turned off"
exit_by_menu "$main"
ended

echo "no microphone: it is said, listening goes off, play goes on"
mic_unplug
start
main=$(enter "Viola")
toggle_listening "$main"
check box "$pid" "Non sento il microfono: nessun microfono collegato" >/dev/null
confirm "$(wait_for "$BOX")"
check listening "$pid" off
answer "$main"
exit_by_menu "$main"
ended

echo "the sound server goes while the game listens: it is said once, the game plays on"
pactl load-module module-remap-source source_name=mic master=micsink.monitor channels=1 >/dev/null
pactl set-default-source mic
start
main=$(enter "Viola")
toggle_listening "$main"
for _ in $(seq 50); do [ "$(capture_streams)" = 1 ] && break; sleep 0.1; done
stop_sound_server
check box "$pid" "Non sento il microfono: il microfono si è fermato o è stato scollegato" >/dev/null
confirm "$(wait_for "$BOX")"
check listening "$pid" off
answer "$main"
exit_by_menu "$main"
ended

[ -s "$work/stderr" ] && fail "the program wrote on stderr"
echo "the game listens as expected"
