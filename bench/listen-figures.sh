#!/usr/bin/env bash
# The listener's figures over its corpus (rendered at build time into
# BUILD-DIR/listen-corpus: SoundFont notes of six instruments in tune,
# detuned, with vibrato and in noise; silence, room noise, Italian speech and
# the game's own sounds), beside aubio's yin, yinfft and mcomb, each with a
# window of 2048 and of 1024 samples. Run by hand:
#
#   bench/listen-figures.sh [BUILD-DIR]      (default build/checked; built if need be)
#
# The comparison is fair in this way: every method hears the same files at
# 44.1 kHz; aubiopitch gives one pitch per hop of 256 samples (5.8 ms, the
# listener's hop is 5 ms), with its own voicing (its tolerance, and a
# silence threshold of -50 dB, the listener's level gate), and those frames
# go through the listener's own held-note decision (listen::NoteHold, the
# same rules in seconds), each frame dated by its newest sample, as the
# listener's. Where listening starts again afresh (the game's sounds, speech
# heard in pieces) aubio's decision is reset there and takes only frames
# whose whole window comes after. So only the pitch of each frame differs.
#
# The delay runs from a note's audible onset (where it first reaches a tenth
# of its peak) to the sample whose arrival decided it. "Wrong names" are
# answers of another pitch class than the key played; octave errors, the
# right pitch class in another octave, are counted apart (they cannot fail
# a child). The CPU is the listener's own, in one thread, per second of
# audio; aubiopitch's is the whole command's (decoding and printing too).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/need-packages.sh "${BENCH_PACKAGES[@]}"
build=${1:-build/checked}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 8 --target listen_figures quintavo_listen_corpus_rendered >/dev/null
corpus="$build/listen-corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files=$(cd "$corpus" && ls -- *-44100.wav notes-*-48000.wav)
audio_seconds=$(for f in $files; do echo "$(stat -c %s "$corpus/$f") ${f##*-}"; done |
    awk '{s += ($1 - 44) / 2 / $2} END {printf "%.1f", s}')
aubio=()
cpu=()
for window in 2048 1024; do
    for method in yin yinfft mcomb; do
        name="$method-$window-256"
        mkdir -p "$work/$name"
        TIMEFORMAT=%U
        seconds=$( { time (for f in $files; do echo "$f"; done | xargs -P 8 -I{} sh -c \
            "aubiopitch -i '$corpus/{}' -p $method -B $window -H 256 -s -50 -T samples -u Hz > '$work/$name/{}.txt' 2>/dev/null"
            ) ; } 2>&1 )
        aubio+=(--aubio "$name=$work/$name")
        cpu+=(--cpu "$name=$(awk -v s="$seconds" -v a="$audio_seconds" 'BEGIN {printf "%.2f", 100 * s / a}')")
    done
done

echo "== The listener beside aubio, on the corpus at 44.1 kHz, and its clean notes at 48 kHz ($audio_seconds s of audio)"
"$build/listen_figures" "$corpus" "${aubio[@]}" "${cpu[@]}"

# The same listener built by em++ and run under node, whose WebAssembly
# engine is the browser's (when Emscripten is installed: WEB_PACKAGES).
if command -v em++ >/dev/null; then
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    em++ -O3 -std=c++20 -I. -Itests/listen/corpus -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node \
        listen/*.cpp tests/listen/corpus/{WavRead,Manifest,Hearing}.cpp bench/listen/ListenCpu.cpp -o "$work/listen_cpu.js"
    echo "CPU in WebAssembly (em++ -O3, node): $(node --no-experimental-fetch "$work/listen_cpu.js" "$corpus")"
fi
echo
echo "Goals: median within 100 ms of the onset, 95th percentile within 200 ms; no wrong name on clean"
echo "notes, at most 1 in 100 at 20 dB noise; no false answer in silence, noise or the game's own"
echo "sounds, at most one a minute of continuous speech; at most 1.5 % of a core (3 % in the browser)."
echo
echo "== The game's own sounds and their ring, by when listening starts again after each sound's end"
echo "   (the listener's listen::ResumeMargin is the margin it waits; rooms ring rt seconds to -60 dB)"
"$build/listen_figures" "$corpus" --margins

# The capture paths' figures (PulseAudio, WASAPI under Wine, the browser's
# AudioWorklet): the delay from a note's onset in the captured stream to the
# decision, and the CPU while listening and with listening off, come here.

# The browser's capture path: the page built by ./web.sh (build/web), each
# clean take into headless Chromium (its fake device) and Firefox (its
# loopback device on a private PulseAudio), through the page's AudioWorklet
# to the listener in WebAssembly (bench/web/listen.mjs; WEB_PACKAGES,
# WEB_TEST_PACKAGES, pulseaudio).
if command -v em++ >/dev/null && command -v chromium >/dev/null && command -v firefox-esr >/dev/null; then
    ./web.sh build/web-build >/dev/null
    [ -d tests/web/node_modules ] ||
        (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    echo
    echo "== The browser's capture path: the delay from a note's onset in the captured stream to its decision, the CPU"
    QUINTAVO_LISTEN_CORPUS="$corpus" node bench/web/listen.mjs build/web "$corpus"
fi
