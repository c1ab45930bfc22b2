#!/usr/bin/env bash
# Plays whole runs of the real program under Xvfb, as a child would: types
# the name, clicks New sound and the white keys, chooses the menu entries,
# closes the boxes; then checks the record files byte for byte.
#
# usage: play.sh PROGRAM CLOSEBOX
set -euo pipefail
program=$1
closebox=$2
source "$(dirname "$0")/lib.sh"

echo "first run: one correct answer sets the record"
start
main=$(enter "Anna")
answer "$main"
# The pictures and the boxes so far are PNG or none: no image plugin is loaded for them.
grep -q /imageformats/ "/proc/$pid/maps" && fail "an image format plugin was loaded"
menu "$main" "$MENU_RISPOSTE"
xdotool key Down Return  # "Risposte esatte"
confirm "$(wait_for "$BOX")"
exit_by_menu "$main"
confirm "$(wait_for "$BOX")"  # "Ok ho registrato il tuo record, C A M P I O N E"
ended
record_is $'1\r\n' $'Anna\r\n'

echo "a tie keeps the old record"
before=$(stat -c %Y.%s "$records/note.txt" "$records/nnote.txt")
start
main=$(enter "Luca")
answer "$main"
exit_by_menu "$main"
ended
record_is $'1\r\n' $'Anna\r\n'
[ "$before" = "$(stat -c %Y.%s "$records/note.txt" "$records/nnote.txt")" ] || fail "a tie touched the files"

echo "two correct answers beat it, with a name in any script"
start
main=$(enter "Zoë")
answer "$main"
answer "$main"
exit_by_menu "$main"
confirm "$(wait_for "$BOX")"
ended
record_is $'2\r\n' $'Zoë\r\n'

echo "the close box writes nothing, whatever the score"
start
main=$(enter "Sara")
answer "$main"
answer "$main"
answer "$main"
"$closebox" "$main"
ended
record_is $'2\r\n' $'Zoë\r\n'

echo "Cancel at the name prompt, then Enter plays a note and Esci ends"
start
prompt=$(wait_for "$BOX")
xdotool windowfocus --sync "$prompt" 2>/dev/null || true
xdotool key Escape
wait_gone "$prompt"
confirm "$(wait_for "$BOX")"
main=$(wait_for "$MAIN")
xdotool key Return  # New sound is the default button
sleep 0.2
exit_by_menu "$main"
ended
record_is $'2\r\n' $'Zoë\r\n'

[ -s "$work/stderr" ] && fail "the program wrote on stderr"
echo "all five runs played as expected"
