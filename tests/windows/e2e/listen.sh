#!/usr/bin/env bash
# Listening by ear in the Windows program under Wine, whose WASAPI capture
# reads a private PulseAudio server's default source, a microphone that the
# test plays rendered recorder notes into (tests/e2e/microphone.sh); a
# screen reader's client listens out of context, as in screen-reader.sh.
# With the entry off no recording stream is open and the reader hears the
# entry unchecked; turned on by the keyboard, the reader hears it checked, a
# run is played by recorder alone (a note held is a key clicked: "ho
# sentito ..." and the wrong answers' count through the live region, the
# success box for the right note), a note nearest a black key answers
# nothing, and the record is written; the next start listens again until
# the entry turns it off; the sound server going away while it listens is
# said in a box and unchecks the entry, and with no server at all there is
# no microphone: play goes on by clicks.
#
# usage: listen.sh PROGRAM.exe CLIENT.exe CLIENT_ORIGIN.exe CORPUS_DIR
set -euo pipefail
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
client=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
origin_tool=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
corpus=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
source "$here/../../e2e/microphone.sh"
# Wine's processes, and the sound server, go with the test however it ends.
extra_cleanup() {
    wineserver -k 2>/dev/null || true
    stop_sound_server
}
heard="$work/heard.txt"

# The recorder's notes, do to si, as a soprano recorder sounds them (an
# octave above the keys), and one nearest a black key.
names=(do re mi fa sol la si)
midi=(72 74 76 77 79 81 83)
for i in "${!names[@]}"; do "$here/../../e2e/corpus_note.py" "$corpus" recorder "${midi[i]}" "$work/${names[i]}.wav"; done
"$here/../../e2e/corpus_note.py" "$corpus" recorder 73 "$work/do-diesis.wav"

wine "$client" "$(winepath -w "$heard")" &
for _ in $(seq 200); do grep -q listening "$heard" 2>/dev/null && break; sleep 0.05; done
grep -q listening "$heard" || fail "the screen reader's client did not start"
offset=0
# What the reader heard since the last mark.
said() { tail -n +"$((offset + 1))" "$heard" | tr -d '\r'; }
mark() { offset=$(wc -l <"$heard"); }
# Waits until the reader has heard a line matching the pattern since the mark.
hears() {
    for _ in $(seq 100); do said | grep -qP "$1" && return 0; sleep 0.1; done
    return 1
}
read_box() { wine "$client" --box | tr -d '\r'; }

start() {
    (cd "$(dirname "$exe")" && exec wine "$exe") 2>"$work/stderr" &
    pid=$!
}
# The entry "Rispondi suonando o cantando", in the menu "Microfono": walked
# to, its state heard as the reader hears it, then left or chosen.
ENTRY='Rispondi suonando o cantando'
entry_heard() {  # MAIN checked|unchecked
    mark
    menu_keys "$1" Right Right Right Right Down
    local state=''
    [ "$2" = checked ] && state='\tchecked'
    hears "^focus\t12\t$ENTRY\t$state\$" ||
        fail "the reader did not hear the entry $2; heard: $(said)"
}
toggle_listening() { entry_heard "$1" "$2"; xdotool key Return; sleep 0.3; }
leave_menu() { xdotool key Escape Escape; sleep 0.3; }
exit_by_menu() {
    menu_keys "$1" Right Right Right Right Right Right Right Return  # Esci, the last entry
    confirm "$(wait_for "$FAREWELL")"
}
streams_are() {
    for _ in $(seq 100); do [ "$(capture_streams)" = "$1" ] && return 0; sleep 0.1; done
    fail "$(capture_streams) recording streams are open, not $1: $(pactl list short source-outputs)"
}
# The game's own note or key (1.5 s) and its ring in the room are no
# answer: a child plays once they are over.
after_the_games_sound() { sleep 2; }

# After New sound, the recorder's notes from do up until the success box
# opens; each wrong one heard, with the count of wrong answers.
right=0 wrong=0
answer_by_ear() {
    local main=$1 i box
    new_sound "$main"
    after_the_games_sound
    for i in "${!names[@]}"; do
        mark
        mic_play "$work/${names[i]}.wav"
        for _ in $(seq 50); do
            box=$(visible "$BOX")
            [ -n "$box" ] && break
            said | grep -qP "^live\t.*\tho sentito ${names[i]}, sbagliato, risposte errate: $((wrong + 1))\t" && break
            sleep 0.1
        done
        if [ -n "$box" ]; then
            said | grep -qP "^live\t.*\tho sentito ${names[i]}\t" || fail "the reader did not hear 'ho sentito ${names[i]}'; heard: $(said)"
            read_box | grep -qxP "box\tQuintavo\tBravo sei davvero un musicista formidabile. La nota è ${names[i]}" ||
                fail "the box is not the right answer's: $(read_box)"
            confirm "$box"
            right=$((right + 1))
            return 0
        fi
        said | grep -qP "^live\t.*\tho sentito ${names[i]}, sbagliato, risposte errate: $((wrong + 1))\t" ||
            fail "the recorder's ${names[i]} was not heard as a wrong answer; heard: $(said)"
        wrong=$((wrong + 1))
        after_the_games_sound  # the key heard plays its note
    done
    fail "no note of the recorder gave the success message"
}

echo "off at first: no recording stream, the entry unchecked; on, a run by recorder alone"
start
main=$(enter "Viola")
geometry
sleep 1
streams_are 0
entry_heard "$main" unchecked
leave_menu
streams_are 0
toggle_listening "$main" unchecked
streams_are 1
answer_by_ear "$main"
answer_by_ear "$main"
# A note nearest a black key is heard and told, and answers nothing.
new_sound "$main"
after_the_games_sound
mark
mic_play "$work/do-diesis.wav"
hears "^live\t.*\tho sentito il tasto nero tra do e re\t" || fail "the black key was not told; heard: $(said)"
sleep 1
said | grep -qP 'sbagliato|Bravo' && fail "a black key answered: $(said)"
entry_heard "$main" checked
leave_menu
exit_by_menu "$main"
box=$(wait_for "$BOX")
read_box | grep -qP "^box\tQuintavo\tOk ho registrato il tuo record" || fail "no record box: $(read_box)"
confirm "$box"
ended
record_is $'2\r\n' $'Viola\r\n'

echo "the next start listens again, until the entry turns it off"
start
main=$(enter "Viola")
streams_are 1
toggle_listening "$main" checked
streams_are 0
exit_by_menu "$main"
ended

echo "the sound server goes while the game listens: it is said, the entry unchecks, play goes on"
start
main=$(enter "Viola")
geometry
toggle_listening "$main" unchecked
streams_are 1
# Listening has begun once a note is heard: the first samples of a new
# stream may take two seconds.
new_sound "$main"
after_the_games_sound
mark
mic_play "$work/do-diesis.wav"
hears "^live\t.*\tho sentito il tasto nero tra do e re\t" || fail "the microphone was not heard; heard: $(said)"
stop_sound_server
box=$(wait_for "$BOX")
read_box | grep -qxP "box\tQuintavo\tNon sento il microfono: il microfono si è fermato o è stato scollegato" ||
    fail "the failure was not told: $(read_box)"
confirm "$box"
entry_heard "$main" unchecked
leave_menu
mark
white_key "$main" 9  # re alto: always wrong
hears "^live\t.*\tsbagliato, risposte errate: 1\t" || fail "a click did not answer after the failure; heard: $(said)"
exit_by_menu "$main"
ended

echo "no sound server at all: no microphone, said when listening is turned on"
export ALSA_CONFIG_PATH=/dev/null  # nor an ALSA device for Wine to fall back on
start
main=$(enter "Viola")
toggle_listening "$main" unchecked
box=$(wait_for "$BOX")
read_box | grep -qxP "box\tQuintavo\tNon sento il microfono: nessun microfono collegato" ||
    fail "no microphone was not told: $(read_box)"
confirm "$box"
entry_heard "$main" unchecked
leave_menu
exit_by_menu "$main"
ended
record_is $'2\r\n' $'Viola\r\n'
echo "the Windows program listens as expected"
