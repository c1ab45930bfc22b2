#!/usr/bin/env bash
# The game as a blind child hears it: the real program under Xvfb with a
# window manager, a private D-Bus session and accessibility bus,
# speech-dispatcher with espeak-ng on ALSA's null device, and Orca, on an
# Italian desktop. A short run is played with the keyboard alone, and what
# Orca says is read from its debug log (orca_play.py).
#
# With the listener's corpus, listening by ear is turned on too and a
# recorder's note played into a microphone of the test's (microphone.sh).
#
# usage: orca.sh PROGRAM [CORPUS_DIR]
set -euo pipefail
program=$1
corpus=${2:-}
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3  # Debian's, which has pyatspi and Orca
launcher=/usr/libexec/at-spi-bus-launcher

# Skipped only where the test packages are missing.
missing=
for tool in "$python" "$launcher" /usr/libexec/at-spi2-registryd /usr/lib/speech-dispatcher-modules/sd_espeak-ng; do
    [ -x "$tool" ] || missing+=" $tool"
done
for tool in dbus-launch dbus-send xdotool Xvfb metacity speech-dispatcher localedef; do
    command -v "$tool" >/dev/null || missing+=" $tool"
done
[ -z "$missing" ] && ! "$python" -c 'import pyatspi, speechd, orca.debug' 2>/dev/null && missing+=" orca"
[ -f /usr/share/i18n/locales/it_IT ] || missing+=" locales"
if [ -n "$missing" ]; then
    echo "SKIP: missing$missing (scripts/packages.sh, TEST_PACKAGES)"
    exit 77
fi

source "$here/lib.sh"
source "$here/orca-session.sh"
note=()
if [ -n "$corpus" ]; then
    source "$here/microphone.sh"
    export XDG_CONFIG_HOME="$work/config"
    "$here/corpus_note.py" "$corpus" recorder 73 "$work/do-diesis.wav"
    note=("$work/do-diesis.wav")
fi

# Orca 43 now and then passes over a box that opens while it is still taking
# in the window before it, and says only its button; on a busy machine (the
# sanitized build, other work beside it) twice in a row. orca_play.py tells
# that from a fault of the program by Orca's own log (status 3); then the run
# is played again from the start, with Orca and the records anew, up to
# three times in all.
for attempt in 1 2 3; do
    start_orca
    start
    status=0
    timeout 240 "$python" "$here/orca_play.py" desktop "$work/orca.log" "${note[@]}" || status=$?
    [ "$status" -eq 0 ] && break
    keep_log
    { [ "$status" -eq 3 ] && [ "$attempt" -lt 3 ]; } || fail "Orca did not say what a child needs to hear"
    echo "Orca passed over a box in a race of its own: the run is played again"
    kill -KILL "$orca_pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
    rm -rf "$records" "$work/stderr" "${XDG_CONFIG_HOME:-$work/none}/quintavo"
done
keep_log
ended
[ -s "$work/stderr" ] && fail "the program wrote on stderr"
echo "Orca says what a child needs to hear"
