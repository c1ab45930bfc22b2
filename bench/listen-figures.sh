#!/usr/bin/env bash
# The listener's figures over its corpus (rendered at build time into
# BUILD-DIR/listen-corpus: SoundFont notes of six instruments in tune,
# detuned, with vibrato and in noise; silence, room noise, Italian speech and
# the game's own sounds), beside aubio's yin, yinfft and mcomb, each with a
# window of 2048 and of 1024 samples. Run by hand:
#
#   bench/listen-figures.sh [BUILD-DIR [WINDOWS-BUILD]]
#       (default build/checked, built if need be, and build/windows-checked,
#       made by ./windows.sh DIR -DQUINTAVO_TESTS=ON, left out when missing)
#
# then, through the game's own capture on PulseAudio and on PipeWire (where
# installed), the delay of each instrument's notes (INSTRUMENTS=..., by
# default recorder voice flute) and the game's CPU while it listens; and the
# same for the Windows program under Wine, whose WASAPI capture reads the
# server's default source through Wine's PulseAudio driver, its CPU with
# the wineserver's and Wine's services' beside it.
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
windows=${2:-build/windows-checked}
[ -f "$windows/listen_loopback_delay.exe" ] && windows=$(cd "$windows" && pwd) || windows=
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 8 --target listen_figures quintavo_listen_corpus_rendered >/dev/null
corpus="$build/listen-corpus"
work=$(mktemp -d)
trap '{ [ -z "${WINEPREFIX:-}" ] || { wineserver -k; wineserver -w; }; } 2>/dev/null || true; rm -rf "$work"' EXIT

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

# The capture paths' figures: the delay from a note's onset in the captured
# stream to the decision, as the game's own capture reads it, and the game's
# CPU while it listens to a quiet room and with listening off.
source bench/stats.sh
source bench/cpu-time.sh
source bench/xvfb.sh
note_of() { tests/e2e/corpus_note.py "$corpus" "$1" "$2" "$3"; }
# Notes of each instrument, do4 to si5, into the microphone.
declare -A notes=([recorder]="60 62 64 65 67 69 71 72 74 76 77 79" [voice]="60 62 64 65 67 69 71 72 74 76 77 79"
                  [flute]="60 62 64 65 67 69 71 72 74 76 77 79")
mic_server() {  # KIND: a private server with a null sink and a microphone to play into
    eval "$(bench/sound-server.sh start "$1" "$work/server-$1")"
    pactl load-module module-null-sink sink_name=micsink channels=1 rate=48000 >/dev/null
    pactl load-module module-remap-source source_name=mic master=micsink.monitor channels=1 >/dev/null
    pactl set-default-source mic
}
# The delays of each instrument's notes through a capture: `capture_rows
# COMMAND...` runs COMMAND SECONDS (listen_capture_figures) while the notes
# are played into the microphone, then prints a row an instrument.
capture_rows() {
    local instrument m list files seconds figures out
    for instrument in ${INSTRUMENTS:-recorder voice flute}; do
        list=(${notes[$instrument]})
        for m in "${list[@]}"; do [ -f "$work/$instrument-$m.wav" ] || note_of "$instrument" "$m" "$work/$instrument-$m.wav"; done
        # As long as the notes take to play, with their pauses and paplay's own time, and 3 s more.
        files=()
        for m in "${list[@]}"; do files+=("$work/$instrument-$m.wav"); done
        seconds=$(python3 -c 'import sys, wave
print(round(sum(wave.open(f).getnframes() / wave.open(f).getframerate() + 2 for f in sys.argv[1:]) + 3))' "${files[@]}")
        out="$work/capture-$instrument"
        "$@" "$seconds" | tr -d '\r' >"$out" &
        figures=$!
        for _ in $(seq 200); do grep -q ready "$out" 2>/dev/null && break; sleep 0.05; done
        sleep 0.5
        for m in "${list[@]}"; do paplay -d micsink "$work/$instrument-$m.wav"; sleep 0.4; done
        wait "$figures"
        printf '  %-9s %s; missed %s of %s; answers outside the notes %s; blocks of %s ms (median, most)\n' "$instrument" \
            "$(grep -E '^[0-9.]+$' "$out" | median_p95 1 || true)" "$(grep -c missed "$out" || true)" "${#list[@]}" \
            "$(awk '/^outside/ {print $2}' "$out")" "$(awk '/^blocks/ {print $2 ", " $3}' "$out")"
    done
}
# Past the name prompt and the greeting of the program whose window shows now.
past_the_greeting() {
    for _ in $(seq 200); do xdotool search --onlyvisible --name '^Quintavo$' >/dev/null 2>&1 && break; sleep 0.1; done
    xdotool type --delay 20 Bimbo; xdotool key Return; sleep 1; xdotool key Return; sleep 3
}

# Wine's processes for the prefix besides the program: its wineserver (the
# one whose folder is named after the prefix's device and inode) and its services.
wine_others() {
    local key p
    key=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
    for p in $(pgrep -x wineserver64 || true; pgrep -x wineserver || true); do
        case "$(readlink "/proc/$p/cwd")" in */"$key") echo "$p";; esac
    done
    for p in $(pgrep -f 'C:\\windows\\' || true); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"
    done
    return 0
}
if [ -n "$windows" ]; then
    export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d WINEPREFIX="$work/wine"
    tests/windows/wine-prefix.sh "$WINEPREFIX"
else
    echo "(no Windows build with its tests: the rows of the Windows program under Wine are left out)"
fi

for kind in pulseaudio pipewire; do
    command -v "$kind" >/dev/null || { echo "(no $kind installed: its row is left out)"; continue; }
    mic_server "$kind"
    echo "== Through the game's capture on $kind: ms from a note's onset in the captured stream to its decision"
    capture_rows "$build/listen_capture_figures"

    echo "== The game's CPU, % of a core over 20 s, on $kind: listening to a quiet room, and with listening off"
    start_xvfb "$work"
    for on in true false; do
        config="$work/config-$on"
        mkdir -p "$config/quintavo"
        printf '[microfono]\nascolta=%s\n' "$on" >"$config/quintavo/quintavo.conf"
        XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$work/data" "$build/quintavo" 2>/dev/null &
        game=$!
        past_the_greeting
        on_cpu "$game" >"$work/before"
        sleep 20
        on_cpu "$game" >"$work/after"
        printf '  listening %-5s %.2f %%\n' "$on" "$(awk -v us="$(spent_us "$work/before" "$work/after")" 'BEGIN {print us / 200000}')"
        kill "$game"; wait "$game" 2>/dev/null || true
    done

    if [ -n "$windows" ]; then
        echo "== Through the Windows program's capture under Wine (WASAPI, winepulse) on $kind: ms from a note's onset"
        echo "   in the captured stream to its decision"
        capture_rows wine "$windows/listen_capture_figures.exe"
        # The game's own sound at the speakers, heard by a microphone that is their monitor.
        pactl set-default-source nullsink.monitor
        printf '  the game'"'"'s own sound, from the output to the microphone, ms: %s (DesktopListening allows 150)\n' \
            "$(wine "$windows/listen_loopback_delay.exe" 20 | tr -d '\r' | grep -E '^[0-9.]+$' | median_p95 1 || true)"
        pactl set-default-source mic
        echo "== The Windows program's CPU under Wine, % of a core over 20 s, on $kind: listening to a quiet room,"
        echo "   and with listening off (the program's process; the wineserver and Wine's services beside it)"
        for on in 1 0; do
            wine reg add 'HKCU\Software\Quintavo' /v Ascolto /t REG_DWORD /d "$on" /f >/dev/null 2>&1
            (cd "$windows" && exec wine ./quintavo.exe) >/dev/null 2>&1 &
            game=$!
            past_the_greeting
            others=$(wine_others | tr '\n' ' ')
            on_cpu "$game" >"$work/before"; on_cpu $others >"$work/before-others"
            sleep 20
            on_cpu "$game" >"$work/after"; on_cpu $others >"$work/after-others"
            printf '  listening %-5s %.2f %% (wineserver and services %.2f %%)\n' "$([ "$on" = 1 ] && echo true || echo false)" \
                "$(awk -v us="$(spent_us "$work/before" "$work/after")" 'BEGIN {print us / 200000}')" \
                "$(awk -v us="$(spent_us "$work/before-others" "$work/after-others")" 'BEGIN {print us / 200000}')"
            kill "$game"; wait "$game" 2>/dev/null || true
            wineserver -k 2>/dev/null || true
        done
    fi
    kill "$xvfb" 2>/dev/null || true
    bench/sound-server.sh stop "$work/server-$kind"
done
echo "Goals: the median decision within 100 ms of the onset, the 95th percentile within 200 ms; listening"
echo "costs at most 1.5 % of a core on the desktops."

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
