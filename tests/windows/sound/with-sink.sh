#!/usr/bin/env bash
# Runs a test program with a sound device: a sound server of the test's own
# with one null sink, PulseAudio, or PipeWire with its PulseAudio service
# when QUINTAVO_SINK_SERVER=pipewire, which Wine's PulseAudio driver plays
# to at the stream settings the program asks for, and a recording of the
# sink's monitor in a file that the program reads as it grows
# (QUINTAVO_SINK_RECORDING, a Windows path, or QUINTAVO_SINK_FILE for a
# Linux program; 16-bit mono at 44.1 kHz).
# On PulseAudio the recorder asks for pieces of 2 ms, so that the sink
# renders no further ahead than that: a sink that has rendered ahead mixes a
# new stream in by rewinding, and its monitor cannot take back what it has
# already handed to the recorder, so a longer piece would cut the first
# milliseconds of each new stream from the recording, though a sound card
# plays them. PipeWire does not rewind; its recorder asks for 5 ms, no
# shorter than the game's stream asks, which sets the pace of its graph.
# The server is stopped once the program makes the file QUINTAVO_SINK_STOP.
#
#   with-sink.sh COMMAND...      (COMMAND: tests/windows/wine.sh PROGRAM.exe, or a Linux PROGRAM)
set -euo pipefail
kind=${QUINTAVO_SINK_SERVER:-pulseaudio}
tools=(pulseaudio pactl parec)
[ "$kind" = pipewire ] && tools=(pipewire pipewire-pulse wireplumber dbus-launch pactl parec)
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "with-sink.sh: $tool is missing (scripts/packages.sh: WINDOWS_TEST_PACKAGES)" >&2; exit 1; }
done
work=$(mktemp -d)
servers=() recorder= watcher=
cleanup() {
    for p in $watcher $recorder "${servers[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
# The server keeps its state in a home of its own, never the user's.
home=(env HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_RUNTIME_DIR="$work/run")
latency_ms=2
if [ "$kind" = pipewire ]; then
    export PULSE_SERVER="unix:$work/run/pulse/native"
    # PipeWire's session bus, for its servers alone.
    bus=$("${home[@]}" dbus-launch --sh-syntax)
    bus_address=$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';$/\1/p" <<<"$bus")
    servers+=("$(sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p' <<<"$bus")")
    # Its session manager and its PulseAudio service connect to it once only: once it is up.
    for server in pipewire wireplumber pipewire-pulse; do
        "${home[@]}" DBUS_SESSION_BUS_ADDRESS="$bus_address" "$server" >"$work/$server.log" 2>&1 </dev/null &
        servers+=($!)
        for _ in $(seq 100); do [ -S "$work/run/pipewire-0" ] && break; sleep 0.1; done
    done
    latency_ms=5
else
    export PULSE_SERVER="unix:$work/native"
    "${home[@]}" pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --use-pid-file=false --disallow-exit \
        --log-target=stderr --log-level=error \
        -L "module-null-sink sink_name=nullsink rate=44100 channels=2" \
        -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" >"$work/server.log" 2>&1 </dev/null &
    servers+=($!)
fi
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "with-sink.sh: the sound server did not start:" >&2; cat "$work"/*.log >&2; exit 1; }
# PipeWire's service answers before its session manager is ready to make a sink.
if [ "$kind" = pipewire ]; then
    for _ in $(seq 100); do pactl load-module module-null-sink sink_name=nullsink >/dev/null 2>&1 && break; sleep 0.1; done
    for _ in $(seq 100); do pactl set-default-sink nullsink 2>/dev/null && break; sleep 0.1; done
    [ "$(pactl get-default-sink)" = nullsink ] || { echo "with-sink.sh: PipeWire made no null sink:" >&2; cat "$work"/*.log >&2; exit 1; }
fi
parec -d nullsink.monitor --format=s16le --rate=44100 --channels=1 --latency-msec=$latency_ms >"$work/sink.raw" &
recorder=$!
# A monitor gives nothing for a while after a recorder connects: wait for its first samples.
for _ in $(seq 100); do [ -s "$work/sink.raw" ] && break; sleep 0.1; done
[ -s "$work/sink.raw" ] || { echo "with-sink.sh: the sink's monitor gives nothing" >&2; exit 1; }
export QUINTAVO_SINK_RECORDING="Z:${work//\//\\}\\sink.raw" QUINTAVO_SINK_STOP="Z:${work//\//\\}\\stop-server"
export QUINTAVO_SINK_FILE="$work/sink.raw"
(
    while [ ! -e "$work/stop-server" ]; do sleep 0.05; done
    kill "${servers[@]}"
) &
watcher=$!
"$@"
