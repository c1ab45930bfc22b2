#!/usr/bin/env bash
# Every sound of the Windows program reaches the sink whole, at the game's
# own stream settings, on a busy machine: the game runs under Wine on a
# private null sink of PulseAudio, or of PipeWire with
# QUINTAVO_SINK_SERVER=pipewire (with-sink.sh), with two CPUs of its own
# that two busy loops share with it, past its name prompt, and a child clicks
# white keys 9, 10 and 11 in turn, each a quiet after the end of the
# previous key's sound: just before the player lets its stream go, and
# from 0.5 to 1.6 s after, where a new stream begins each sound. The
# recording of the sink's monitor is then read by heard_whole.exe, which
# finds each key's own sound and tells where it fell silent or went short.
#
# usage: whole-sounds.sh QUINTAVO.exe HEARD_WHOLE.exe CLIENT_ORIGIN.exe
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in taskset python3; do
    command -v "$tool" >/dev/null || { echo "whole-sounds.sh: $tool is missing" >&2; exit 1; }
done

# The game's two CPUs, shared with the sound server, Wine and the busy loops.
if [ -z "${QUINTAVO_SINK_RECORDING:-}" ]; then
    cpus=$(python3 -c 'import os; c = sorted(os.sched_getaffinity(0)); print(",".join(map(str, c[-2:])))')
    exec taskset -c "$cpus" "$here/../sound/with-sink.sh" "$0" "$@"
fi

game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
checker=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
origin_tool=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
# A prefix of the test's own, whose wineserver starts on the two CPUs.
source "$here/../lib.sh"
busy=()
extra_cleanup() {
    for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
}
recording=${QUINTAVO_SINK_RECORDING#Z:}
recording=${recording//\\//}

for _ in 1 2; do
    sh -c 'while :; do :; done' &
    busy+=($!)
done

wine "$game" 2>"$work/stderr" &
pid=$!
main=$(enter "Anna")
read -r ox oy _ < <(wine "$origin_tool" 'Quintavo ' | tr -d '\r')

now() { date +%s.%N; }
sum() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", a + b }'; }
# Where the recording stands, in seconds.
recorded() { awk -v bytes="$(stat -c %s "$recording")" 'BEGIN { printf "%.3f\n", bytes / 88200 }'; }
# Clicks white key $1, once the time $2 has come.
click_key() {
    xdotool mousemove --window "$main" $((164 + 40 * ($1 - 1) + ox)) $((420 + oy))
    sleep "$(awk -v at="$2" -v now="$(now)" 'BEGIN { s = at - now; printf "%.3f\n", (s > 0 ? s : 0) }')"
    xdotool click 1
}

# Each sound's file lasts 1.5 s; the player lets its stream go 0.1 s after.
length=$(python3 -c "import wave; w = wave.open('$(dirname "$game")/suoni/9.wav'); print(w.getnframes() / w.getframerate())")
quiets=(1.0 0.05 0.5 1.1 1.2 1.3 1.4 1.5 1.6 0.8 1.25 1.45)
# On PipeWire they go round three times: there a stream that Wine's driver
# passes on only at its periods loses a cycle to silence in about one sound
# in thirty, which a dozen sounds miss more often than not.
[ "${QUINTAVO_SINK_SERVER:-}" = pipewire ] && quiets=("${quiets[@]}" "${quiets[@]}" "${quiets[@]}")
clicks=()
key=9
last=$(now)
for quiet in "${quiets[@]}"; do
    at=$(sum "$(sum "$last" "$length")" "$quiet")
    click_key "$key" "$at"
    last=$(now)
    clicks+=("$key@$(recorded)")
    key=$((key == 11 ? 9 : key + 1))
done
sleep "$(sum "$length" 0.5)"

echo "clicks after quiets of ${quiets[*]} s past the end of the previous sound:"
if ! wine "$checker" "${clicks[@]}" | tr -d '\r'; then
    kept="$(dirname "$game")/whole-sounds.raw"
    cp "$recording" "$kept"
    fail "a sound did not reach the sink whole; the recording is in $kept (16-bit mono at 44.1 kHz), clicked at ${clicks[*]}"
fi
echo "every sound reached the sink whole"
