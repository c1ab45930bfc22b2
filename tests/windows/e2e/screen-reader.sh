#!/usr/bin/env bash
# What a blind child on Windows hears, under Wine: the program played with
# the keyboard alone while a screen reader's client, in a process of its own,
# listens out of context as NVDA does and reads each object through MSAA.
# A wrong answer must come as a live-region change that names the notice,
# each Tab stop as the focus on a named control, the staff must say the
# note of a right answer, and the record's box say "campione" as a word,
# not spelled out as it shows.
#
# usage: screen-reader.sh PROGRAM.exe CLIENT.exe
set -euo pipefail
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
client=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib.sh"
heard="$work/heard.txt"

wine "$client" "$(winepath -w "$heard")" &
for _ in $(seq 200); do grep -q listening "$heard" 2>/dev/null && break; sleep 0.05; done
grep -q listening "$heard" || fail "the screen reader's client did not start"

(cd "$(dirname "$exe")" && exec wine "$exe") 2>"$work/stderr" &
pid=$!
main=$(enter "Anna")
xdotool windowfocus --sync "$main" 2>/dev/null || true
sleep 0.5
# The window shows with the focus on New sound, and on no other control before it.
grep -P '^focus\t' "$heard" | tr -d '\r' | grep -vP '\t(OK|Annulla|Come ti chiami\?|Quintavo)\t' | head -n 1 |
    grep -qP '^focus\t43\tNuovo suono\t' || fail "the first control with the focus is not New sound: $(tr -d '\r' <"$heard")"
# Ears only from here: what the window says once it is up.
: >"$heard.start"; offset=$(wc -l <"$heard")
keys() { xdotool key --delay 250 "$@"; sleep 0.5; }
said() { tail -n +"$((offset + 1))" "$heard" | tr -d '\r'; }
# Where the reader finds the focus when it asks.
where() { wine "$client" --where | tr -d '\r'; }

keys Tab Tab                  # re, the second white key
keys Return                   # before any new note every key but the first is wrong
said | grep -qP '^live\t.*\tsbagliato, risposte errate: 1\t' ||
    fail "no live-region change named the wrong answer; heard: $(said)"
keys Return                   # the same key again
said | grep -qP '^live\t.*\tsbagliato, risposte errate: 2\t' || fail "the second wrong answer was not said"
said | grep -qP '^focus\t43\tre\t' || fail "the focus on the key 're' was not heard as a named push button"

keys shift+Tab Return         # do basso: the right answer to no note drawn yet
box=$(wait_for "$BOX")
confirm "$box"
# After the box New sound has the focus, and keeps it once the window is active again.
sleep 0.5
where | grep -qP '^where\t43\tNuovo suono\t' || fail "the focus after the box is not on New sound: $(where)"
keys shift+Tab                # Replay, before New sound in the round
where | grep -qP '^where\t43\tRiascolto la nota\t' || fail "Shift+Tab from New sound did not reach Replay: $(where)"
keys Tab Tab Tab Tab Tab Tab  # New sound, the four black keys (the white ones are off), the staff
said | grep -qP '^focus\t40\tPentagramma\tsul pentagramma: do basso$' ||
    fail "the staff did not say the note on it; heard: $(said)"
said | grep -qP '^focus\t\d+\t\t' && fail "a control without a name took the focus: $(said | grep -P '^focus\t\d+\t\t')"

# Esci, the last entry of the menu bar; the run of one right answer is the first record.
xdotool key --delay 300 F10 Down Right Right Right Right Right Right Right Return
confirm "$(wait_for "$FAREWELL")"
box=$(wait_for "$BOX")
sleep 0.5
read_box() { wine "$client" --box | tr -d '\r'; }
read_box | grep -qxP 'box\tQuintavo\tOk ho registrato il tuo record, campione' ||
    fail "the record's box was not read as it is said: $(read_box)"
confirm "$box"
ended

echo "what the client heard:"
said | cut -f1,3,4 | sed 's/\t/ | /g'
