#!/usr/bin/env bash
# The game as a blind child hears it: the real program under Xvfb with a
# window manager, a private D-Bus session and accessibility bus,
# speech-dispatcher with espeak-ng on ALSA's null device, and Orca, on an
# Italian desktop. A short run is played with the keyboard alone, and what
# Orca says is read from its debug log (orca_play.py).
#
# usage: orca.sh PROGRAM
set -euo pipefail
program=$1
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

# An Italian desktop: the machine's locale where it has one, else one built here.
if ! locale -a 2>/dev/null | grep -qix 'it_IT.utf-\?8'; then
    mkdir -p "$work/locale"
    localedef -i it_IT -f UTF-8 "$work/locale/it_IT.UTF-8" >"$work/localedef" 2>&1 ||
        fail "localedef could not build it_IT.UTF-8: $(cat "$work/localedef")"
    export LOCPATH="$work/locale"
fi
# (This shell's own setlocale does not see a LOCPATH just exported; its children do.)
{ export LANG=it_IT.UTF-8 LANGUAGE=it LC_ALL=it_IT.UTF-8; } 2>/dev/null
export GSETTINGS_BACKEND=memory  # nothing written to the caller's settings

source "$here/atspi.sh"

# A window manager: without one the main window never gets the focus, and
# Orca falls silent.
metacity --sm-disable >"$work/metacity" 2>&1 &
bus_pids+=($!)

# Speech on ALSA's null device, in a configuration of this test's own.
mkdir -p "$work/speech/modules" "$work/speech/log"
cat >"$work/speech/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "it"
LogDir "$work/speech/log"
CONF
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$work/speech/modules/"
# A client that loses this server must not start one of its own, which would
# outlive the test: a server started that way reads this and refuses.
mkdir -p "$HOME/.config/speech-dispatcher"
echo "DisableAutoSpawn" >"$HOME/.config/speech-dispatcher/speechd.conf"
speech-dispatcher --run-single --timeout 0 --config-dir "$work/speech" >"$work/speech/out" 2>&1 &
bus_pids+=($!)
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] || fail "speech-dispatcher did not start: $(cat "$work/speech/out")"

# Orca, never with --replace, which would end every Orca of the user. An
# idle Orca ignores SIGTERM: it is ended by its PID with SIGKILL.
start_orca() {
    : >"$work/orca.log"
    "$python" "$here/orca_logged.py" "$work/orca.log" "$work/orca-prefs" >"$work/orca.out" 2>&1 &
    orca_pid=$!
    stubborn_pids+=("$orca_pid")
    disown  # ended by cleanup, quietly
    for _ in $(seq 600); do grep -qa 'SPEECH OUTPUT' "$work/orca.log" && break; sleep 0.05; done
    grep -qa 'SPEECH OUTPUT' "$work/orca.log" || fail "Orca did not start: $(tail -n 20 "$work/orca.out")"
}

# QUINTAVO_ORCA_LOG=FILE keeps Orca's whole log there, for a developer.
keep_log() {
    [ -z "${QUINTAVO_ORCA_LOG:-}" ] && return
    cp "$work/orca.log" "$QUINTAVO_ORCA_LOG"
    cat "$work/speech/out" "$work/speech/log"/* >"$QUINTAVO_ORCA_LOG.speech" 2>/dev/null || true
}

# Orca 43 now and then passes over a box that opens while it is still taking
# in the window before it, and says only its button. orca_play.py tells that
# from a fault of the program by Orca's own log (status 3); then the run is
# played once more from the start, with Orca and the records anew.
for attempt in 1 2; do
    start_orca
    start
    status=0
    timeout 240 "$python" "$here/orca_play.py" "$work/orca.log" "$pid" || status=$?
    [ "$status" -eq 0 ] && break
    keep_log
    { [ "$status" -eq 3 ] && [ "$attempt" -eq 1 ]; } || fail "Orca did not say what a child needs to hear"
    echo "Orca passed over a box in a race of its own: the run is played again"
    kill -KILL "$orca_pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
    rm -rf "$records" "$work/stderr"
done
keep_log
ended
[ -s "$work/stderr" ] && fail "the program wrote on stderr"
echo "Orca says what a child needs to hear"
