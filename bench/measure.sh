#!/usr/bin/env bash
# Start-up time, resident memory and idle CPU of the game beside a bare Qt
# window (and a bare Qt name prompt), each under the same private Xvfb and
# PulseAudio null sink, alternated; prints medians, min, max and the ratios;
# then bench/sound-figures.sh: the delay from a click on a key to its sound
# at the sink, and what sound costs, on PulseAudio and PipeWire (SOUND_RUNS
# runs each, 3 unless told). Run by hand (sound_onset needs libpulse-dev and
# libxtst-dev at build time):
#
#   bench/measure.sh BUILD-DIR [ROUNDS]
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-9}
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$work/run" && chmod 700 "$work/run"
pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
    -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/pulse" ] && break; sleep 0.1; done
export PULSE_SERVER="unix:$work/pulse"

rss_kb() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
# The process's own memory, without the pages of shared libraries and fonts.
anon_kb() { awk '/RssAnon/ {print $2}' "/proc/$1/status"; }
# CPU time of a process, its ended threads included, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# One launch: prints "ms rss_kb" once the main window is up.
launch() {
    local kind=$1 out ms pid
    export HOME="$work/home-$RANDOM" XDG_DATA_HOME=
    mkdir -p "$HOME"
    case $kind in
        bare) out=$("$build/mapwatch" "$build/bare_window") ;;
        prompt) out=$("$build/mapwatch" "$build/bare_prompt") ;;
        game) out=$("$build/mapwatch" "$build/quintavo") ;;
    esac
    read -r ms pid <<<"$out"
    if [ "$kind" = game ]; then
        sleep 0.3
        xdotool type "Anna"
        xdotool key Return
        sleep 0.3
        xdotool key Return
        xdotool search --sync --onlyvisible --name '^Quintavo $' >/dev/null
    fi
    sleep 1
    echo "$ms $(rss_kb "$pid") $(anon_kb "$pid") $pid"
}

stats() {  # median min max of the numbers on stdin
    sort -n | awk '{a[NR]=$1} END {printf "%.1f (min %.1f, max %.1f)", a[int((NR+1)/2)], a[1], a[NR]}'
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

: >"$work/bare" && : >"$work/prompt" && : >"$work/game"
for round in $(seq "$rounds"); do
    for kind in bare prompt game; do
        read -r ms rss anon pid <<<"$(launch "$kind")"
        echo "$ms $rss $anon" >>"$work/$kind"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    done
done

echo "launch to the first window, ms (median of $rounds):"
echo "  bare Qt window: $(cut -d' ' -f1 "$work/bare" | stats)"
echo "  bare Qt prompt: $(cut -d' ' -f1 "$work/prompt" | stats)"
echo "  Quintavo:       $(cut -d' ' -f1 "$work/game" | stats)"
echo "  ratio to the bare window: $(echo "$(cut -d' ' -f1 "$work/game" | median) / $(cut -d' ' -f1 "$work/bare" | median)" | bc -l | cut -c1-5)"
echo "  ratio to the bare prompt: $(echo "$(cut -d' ' -f1 "$work/game" | median) / $(cut -d' ' -f1 "$work/prompt" | median)" | bc -l | cut -c1-5)"
echo "resident memory with the main window up, MiB:"
echo "  bare Qt window: $(cut -d' ' -f2 "$work/bare" | awk '{print $1/1024}' | stats)"
echo "  bare Qt prompt: $(cut -d' ' -f2 "$work/prompt" | awk '{print $1/1024}' | stats)"
echo "  Quintavo:       $(cut -d' ' -f2 "$work/game" | awk '{print $1/1024}' | stats)"
echo "  ratio: $(echo "$(cut -d' ' -f2 "$work/game" | median) / $(cut -d' ' -f2 "$work/bare" | median)" | bc -l | cut -c1-5)"
echo "of which the process's own (anonymous) memory, MiB:"
echo "  bare Qt window: $(cut -d' ' -f3 "$work/bare" | awk '{print $1/1024}' | stats)"
echo "  Quintavo:       $(cut -d' ' -f3 "$work/game" | awk '{print $1/1024}' | stats)"

# Idle: 20 s in the main window with the sound server running, after one sound.
read -r _ _ _ pid <<<"$(launch game)"
main=$(xdotool search --onlyvisible --name '^Quintavo $')
xdotool mousemove --window "$main" 484 439 click 1  # key 9: a wrong answer, no box
sleep 4  # past the sound's end and the moment its stream stays open after it
before=$(cpu_ticks "$pid")
sleep 20
after=$(cpu_ticks "$pid")
hz=$(getconf CLK_TCK)
echo "idle CPU over 20 s: $((after - before)) ticks of 1/$hz s, $(echo "($after - $before) * 100 / $hz / 20" | bc -l | cut -c1-5) % of a core (target 0.05 %, with the sound server)"
echo "  busiest threads: $(for t in /proc/"$pid"/task/*; do echo "$(awk '{print $14 + $15}' "$t/stat") $(cat "$t/comm")"; done | sort -rn | head -n 3 | tr '\n' ',')"
kill "$pid"

# Click to sound, and what sound costs, on each sound server installed.
"$(dirname "$0")/sound-figures.sh" "$build" "${SOUND_RUNS:-3}"
