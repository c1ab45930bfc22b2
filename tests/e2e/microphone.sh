# A private PulseAudio server with speakers and a microphone that the test
# plays into, for the end-to-end tests of listening by ear; sourced after
# lib.sh. The speakers are a null sink ("speakers", the default sink); the
# microphone ("mic", the default source) is a source of its own, a remap of
# a second null sink's monitor, so that what the test plays to that sink is
# what the program hears, as from a child in the room.
#
#   mic_play FILE.wav     plays FILE into the microphone and returns when it has been heard
#   capture_streams       how many recording streams programs have open on the server now
#   mic_unplug            the microphone goes; the default source is the speakers' monitor
for tool in pulseaudio pactl paplay; do
    command -v "$tool" >/dev/null || fail "$tool is missing (pulseaudio, pulseaudio-utils)"
done
mkdir -p "$work/pulse/home" "$work/pulse/run"
chmod 700 "$work/pulse/run"
HOME="$work/pulse/home" XDG_CONFIG_HOME="$work/pulse/home" XDG_RUNTIME_DIR="$work/pulse/run" \
    pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --use-pid-file=false --disallow-exit \
    --log-target=stderr --log-level=error \
    -L "module-null-sink sink_name=speakers rate=44100 channels=2" \
    -L "module-null-sink sink_name=micsink rate=44100 channels=1" \
    -L "module-remap-source source_name=mic master=micsink.monitor channels=1" \
    -L "module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" >"$work/pulse/log" 2>&1 </dev/null &
pulse_server=$!
export PULSE_SERVER="unix:$work/pulse/native"
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || fail "the sound server did not start: $(cat "$work/pulse/log")"
pactl set-default-sink speakers
pactl set-default-source mic

mic_play() { paplay -d micsink "$1"; }
# Of programs: the remap's own stream from its sink's monitor has no client.
capture_streams() { pactl list short source-outputs | awk -F '\t' '$3 != "-"' | grep -c . || true; }
mic_unplug() {
    pactl unload-module module-remap-source
    pactl set-default-source speakers.monitor
}
stop_sound_server() { kill "$pulse_server" 2>/dev/null || true; wait "$pulse_server" 2>/dev/null || true; }
