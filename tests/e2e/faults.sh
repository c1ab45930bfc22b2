#!/usr/bin/env bash
# The real program started against each fault it may meet on a family's
# computer: in each, the name prompt appears, the window answers clicks, the
# run ends normally and nothing that was on disk is lost.
#
# usage: faults.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"
built=$program

start_named() {  # starts the program and types the name at its prompt
    start
    local prompt
    prompt=$(wait_for "$BOX")
    xdotool windowfocus --sync "$prompt" 2>/dev/null || true
    xdotool type --delay 20 "Anna"
}

# A whole run: the name, every box at the start, one answer, Esci, every box at the end.
case_run() {
    echo "case: $1"
    start_named
    xdotool key Return
    local main
    main=$(past_boxes) || exit 1
    answer "$main"
    menu "$main" "$MENU_ESCI"
    confirm "$(wait_for "$FAREWELL")"
    boxes_until_end
}

fresh_records() { rm -rf "$records"; mkdir -p "$records"; }

# Checksums of every file outside the records folder; unchanged checks
# that each of them still holds the same bytes.
snapshot() {
    find "$work" \( -path "$records" -o -path "$work/run" -o -name stderr -o -name boxes -o -name display -o -name outside.sums \) -prune \
        -o -type f -print0 | xargs -0 -r md5sum >"$work/outside.sums"
}
unchanged() { [ -s "$work/outside.sums" ] || return 0; md5sum --quiet -c "$work/outside.sums" >/dev/null 2>&1 || fail "a file outside the records folder changed"; }

# 1. The records directory cannot be made: a file stands where it should be.
saved=$XDG_DATA_HOME
export XDG_DATA_HOME="$work/blocker"
printf 'keep me\n' >"$XDG_DATA_HOME"
case_run "records directory cannot be created"
[ "$(cat "$XDG_DATA_HOME")" = "keep me" ] || fail "the file in the way changed"
[ "$(cat "$work/boxes")" -eq 2 ] || fail "$(($(cat "$work/boxes") - 1)) boxes after the greeting, not one"
export XDG_DATA_HOME=$saved

# 2. "note.txt" is a directory.
fresh_records
mkdir "$records/note.txt"
printf 'Luca\r\n' >"$records/nnote.txt"
case_run "note.txt is a directory"
[ -d "$records/note.txt" ] && [ "$(cat "$records/nnote.txt")" = $'Luca\r' ] || fail "the record files changed"

# 3. Binary garbage in both files: no record in it, so the new score replaces it.
fresh_records
printf '\x00\x01\xfe\xff\x80garbage\x1b[2J\x00' >"$records/note.txt"
printf '\xff\xfe\x00\x00\x7f' >"$records/nnote.txt"
case_run "binary garbage"
[ "$(od -An -c "$records/note.txt" | tr -d ' ')" = '1\r\n' ] || fail "the new record was not written"

# 4. A 10 MB "note.txt" holding a record nobody beats: read quickly, kept whole.
fresh_records
head -c 10485760 /dev/zero | tr '\0' '9' >"$records/note.txt"
printf 'Luca\r\n' >"$records/nnote.txt"
sum=$(md5sum <"$records/note.txt")
case_run "a 10 MB note.txt"
[ "$(md5sum <"$records/note.txt")" = "$sum" ] || fail "the big record changed"

# 4a. A pipe as "note.txt": never waited on, reported once, left as it is.
fresh_records
mkfifo "$records/note.txt"
printf 'Luca\r\n' >"$records/nnote.txt"
snapshot
case_run "a pipe as note.txt"
[ "$(cat "$work/boxes")" -eq 2 ] || fail "not one box after the greeting"
[ -p "$records/note.txt" ] && [ "$(cat "$records/nnote.txt")" = $'Luca\r' ] || fail "the record files changed"
unchanged

# 4b. A pipe as "nnote.txt".
fresh_records
printf '3\r\n' >"$records/note.txt"
mkfifo "$records/nnote.txt"
snapshot
case_run "a pipe as nnote.txt"
[ "$(cat "$work/boxes")" -eq 2 ] || fail "not one box after the greeting"
[ -p "$records/nnote.txt" ] && [ "$(cat "$records/note.txt")" = $'3\r' ] || fail "the record files changed"
unchanged

# 4c. "note.txt" a link to a file outside, which a score of 1 would beat:
# neither shown nor written through.
fresh_records
printf '0\r\nroot:x:0:0\r\n' >"$work/outside.txt"
ln -s "$work/outside.txt" "$records/note.txt"
printf 'Luca\r\n' >"$records/nnote.txt"
snapshot
case_run "a link to a file outside as note.txt"
[ "$(cat "$work/boxes")" -eq 2 ] || fail "not one box after the greeting"
[ -L "$records/note.txt" ] || fail "the link was replaced"
unchanged

# 4d. A name pasted with a line break is kept as one line.
fresh_records
printf 'Anna\nRossi' >"$work/pasted"
xclip -quiet -selection clipboard -i "$work/pasted" >/dev/null 2>&1 &
clip=$!
# A case that fails leaves no sound server behind either (one may be frozen).
pulse= pulse9=
extra_cleanup() { for p in $clip $pulse $pulse9; do kill -KILL "$p" 2>/dev/null || true; done; }
snapshot
echo "case: a pasted name with a line break"
start
prompt=$(wait_for "$BOX")
xdotool windowfocus --sync "$prompt" 2>/dev/null || true
xdotool key ctrl+v
xdotool key Return
main=$(past_boxes) || exit 1
answer "$main"
menu "$main" "$MENU_ESCI"
confirm "$(wait_for "$FAREWELL")"
confirm "$(wait_for "$BOX")"  # the record message
ended
record_is $'1\r\n' $'Anna Rossi\r\n'
unchanged
kill "$clip" 2>/dev/null || true

# 5. No suoni folder beside the program.
fresh_records
mkdir -p "$work/bare"
cp "$built" "$work/bare/quintavo"
program="$work/bare/quintavo"
case_run "the suoni folder is missing"

# 6. Every sound file corrupt.
mkdir -p "$work/bare/suoni"
for f in 1 2 3 4 5 6 7 8 9 10 11 '(note)'; do
    printf 'RIFF\x10\x00\x00\x00WAVEjunkjunkjunk' >"$work/bare/suoni/$f.wav"
done
: >"$work/bare/suoni/3.wav"
case_run "corrupt WAV files"
program=$built

# 7. No sound server at all.
PULSE_SERVER="unix:$work/no-such-socket" case_run "no sound server"

# 8. A sound server that is frozen.
if command -v pulseaudio >/dev/null; then
    pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
        -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse" \
        >"$work/pulse.log" 2>&1 &
    pulse=$!
    for _ in $(seq 100); do [ -S "$work/pulse" ] && break; sleep 0.1; done
    [ -S "$work/pulse" ] || fail "the sound server did not start"
    kill -STOP "$pulse"
    PULSE_SERVER="unix:$work/pulse" case_run "a frozen sound server"
    kill -CONT "$pulse"
    kill "$pulse"
    wait "$pulse" 2>/dev/null || true
else
    echo "case: a frozen sound server: skipped, pulseaudio is not installed"
fi

# 9. A sound server frozen during a run, then killed and started again: the
#    window answers all along, and once the server is back the next click
#    sounds at its sink.
if command -v pulseaudio >/dev/null && command -v parecord >/dev/null; then
    pa9() { PULSE_SERVER="unix:$work/pulse9" "$@"; }
    start_pulse() {
        pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit --use-pid-file=false \
            -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse9" \
            >>"$work/pulse9.log" 2>&1 &
        pulse9=$!
        for _ in $(seq 100); do pa9 pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
        fail "the sound server did not start"
    }
    playing() { pa9 pactl list sink-inputs 2>/dev/null | grep -q 'Corked: no'; }
    # Runs a click (its arguments) and tells whether it started a sound that
    # reached the sink, with nothing playing before it.
    click_sounds() {
        pa9 parecord --raw --format=s16le --rate=44100 --channels=1 -d @DEFAULT_MONITOR@ "$work/heard.raw" 2>/dev/null &
        local recorder=$! started=no
        sleep 1  # a monitor gives nothing for a while after a recorder connects
        playing && fail "a sound was still playing before the click"
        "$@"
        for _ in $(seq 20); do playing && { started=yes; break; }; sleep 0.05; done
        sleep 1.5
        kill "$recorder"
        wait "$recorder" 2>/dev/null || true
        [ "$started" = yes ] &&
            od -An -v -td2 -w2 "$work/heard.raw" | awk '{v = $1 < 0 ? -$1 : $1; if (v > 300) n++} END {exit n < 1000}'
    }
    echo "case: a sound server frozen, then killed and started again"
    start_pulse
    export PULSE_SERVER="unix:$work/pulse9"
    start_named
    xdotool key Return
    main=$(past_boxes) || exit 1
    click_sounds white_key "$main" 9 || fail "no sound before any fault"
    # ALSA, for desktops with no sound server, is not loaded where one answers.
    grep -q libasound "/proc/$pid/maps" && fail "ALSA was loaded though a sound server answers"
    kill -STOP "$pulse9"
    answer "$main"  # the window answers while the server is frozen
    kill -CONT "$pulse9"
    sleep 2  # what was asked for meanwhile plays out
    click_sounds new_sound "$main" || fail "no sound once the frozen server went on"
    kill -KILL "$pulse9"
    wait "$pulse9" 2>/dev/null || true
    answer "$main"  # and while there is no server at all
    start_pulse
    click_sounds new_sound "$main" || fail "no sound at the first click once the server was back"
    sleep 1
    click_sounds new_sound "$main" || fail "no sound at the next click"
    menu "$main" "$MENU_ESCI"
    confirm "$(wait_for "$FAREWELL")"
    boxes_until_end
    kill "$pulse9"
    wait "$pulse9" 2>/dev/null || true
    unset PULSE_SERVER
else
    echo "case: a sound server frozen, then killed and started again: skipped, pulseaudio is not installed"
fi
[ -s "$work/stderr" ] && fail "the program wrote on stderr"
echo "every fault survived"
