# The session a screen reader runs in, for the tests that hear a program
# through Orca; sourced after lib.sh, with $python and $launcher set:
# an Italian desktop, a private D-Bus session and accessibility bus, a
# window manager, speech-dispatcher with espeak-ng on ALSA's null device, and
# start_orca and keep_log for Orca itself.
session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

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

source "$session_dir/atspi.sh"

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
    "$python" "$session_dir/orca_logged.py" "$work/orca.log" "$work/orca-prefs" >"$work/orca.out" 2>&1 &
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

