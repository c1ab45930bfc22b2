#!/usr/bin/env bash
# Start-up time, resident memory and idle CPU of the game beside a bare Qt
# window that shows a line of text (and the same with an empty window, and a
# bare Qt name prompt), each under the same private Xvfb and PulseAudio null
# sink, alternated; prints medians, min, max, the ratios of each round (the
# game's first window, its name prompt, against the bare prompt; its memory
# with the main window up against the bare window, and against the empty one)
# and the raw figures; then the game's idle CPU beside a bare Qt clock's; then
# bench/sound-figures.sh: the delay from a click on a key to its sound at the
# sink, and what sound costs, on PulseAudio and PipeWire (SOUND_RUNS runs
# each, 3 unless told; 0 skips them). Run by hand (sound_onset needs
# libpulse-dev and libxtst-dev at build time):
#
#   bench/measure.sh BUILD-DIR [ROUNDS]
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-9}
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

source "$(dirname "$0")/xvfb.sh"
start_xvfb "$work"
pids+=("$xvfb")
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$work/run" && chmod 700 "$work/run"
pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
    -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/pulse" ] && break; sleep 0.1; done
export PULSE_SERVER="unix:$work/pulse"

rss_kb() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
# The process's own memory, without the pages of shared libraries and fonts.
anon_kb() { awk '/RssAnon/ {print $2}' "/proc/$1/status"; }
source "$(dirname "$0")/cpu-time.sh"
source "$(dirname "$0")/stats.sh"

# One launch: prints "ms rss_kb" once the main window is up.
launch() {
    local kind=$1 out ms pid
    export HOME="$work/home-$RANDOM" XDG_DATA_HOME=
    mkdir -p "$HOME"
    case $kind in
        bare) out=$("$build/mapwatch" "$build/bare_window") ;;
        empty) out=$("$build/mapwatch" "$build/bare_window" --empty) ;;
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

# Rounds alternate the three programs, so that a slower stretch of the
# machine weighs on all of them alike; each round gives its own ratios.
: >"$work/bare" && : >"$work/empty" && : >"$work/prompt" && : >"$work/game" && : >"$work/ratios"
for round in $(seq "$rounds"); do
    for kind in bare empty prompt game; do
        read -r ms rss anon pid <<<"$(launch "$kind")"
        echo "$ms $rss $anon" >>"$work/$kind"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    done
    paste -d' ' "$work/bare" "$work/prompt" "$work/game" "$work/empty" | tail -n 1 |
        awk '{printf "%.4f %.4f %.4f %.4f %.4f\n", $7 / $4, $7 / $1, $8 / $2, $8 / $5, $8 / $11}' >>"$work/ratios"
done

field() { cut -d' ' -f"$1" "$2"; }
mib() { awk '{print $1 / 1024}'; }
ratio() { field "$1" "$work/ratios" | stats 3; }  # of the per-round ratios in column $1

echo "launch to the first window's MapNotify, ms, median (min, max) of $rounds rounds:"
echo "  bare Qt window: $(field 1 "$work/bare" | stats)"
echo "  empty Qt window: $(field 1 "$work/empty" | stats)"
echo "  bare Qt prompt: $(field 1 "$work/prompt" | stats)"
echo "  Quintavo:       $(field 1 "$work/game" | stats)"
echo "  prompt ratio, Quintavo / bare prompt (target 1.15): $(ratio 1)"
echo "  ratio to the bare window:                          $(ratio 2)"
echo "resident memory with the main window up, MiB:"
echo "  bare Qt window: $(field 2 "$work/bare" | mib | stats)"
echo "  empty Qt window: $(field 2 "$work/empty" | mib | stats)"
echo "  bare Qt prompt: $(field 2 "$work/prompt" | mib | stats)"
echo "  Quintavo:       $(field 2 "$work/game" | mib | stats)"
echo "  RSS ratio, Quintavo / bare window (target 1.25):   $(ratio 3)"
echo "  ratio to the bare prompt:                          $(ratio 4)"
echo "  ratio to the empty window, which loads no font:    $(ratio 5)"
echo "of which the process's own (anonymous) memory, MiB:"
echo "  bare Qt window: $(field 3 "$work/bare" | mib | stats)"
echo "  Quintavo:       $(field 3 "$work/game" | mib | stats)"
echo "raw, per round (ms rss_kB anon_kB; bare | empty | prompt | Quintavo):"
paste -d'|' "$work/bare" "$work/empty" "$work/prompt" "$work/game" | sed 's/|/ | /g; s/^/  /'

# Idle: the main window with the sound server running, after one sound,
# beside a bare Qt window whose label ticks once a second as the clock does:
# three spells of 30 s, as clock ticks and as the exact time on a CPU.
read -r _ _ _ pid <<<"$(launch game)"
read -r _ clock <<<"$("$build/mapwatch" "$build/bare_clock")"
pids+=("$pid" "$clock")
main=$(xdotool search --onlyvisible --name '^Quintavo $')
xdotool mousemove --window "$main" 484 439 click 1  # key 9: a wrong answer, no box
sleep 4  # past the sound's end and the moment its stream stays open after it
hz=$(getconf CLK_TCK)
: >"$work/idle"
for spell in 1 2 3; do
    g0=$(ticks "$pid") c0=$(ticks "$clock")
    on_cpu "$pid" >"$work/gu0" && on_cpu "$clock" >"$work/cu0"
    sleep 30
    g1=$(ticks "$pid") c1=$(ticks "$clock")
    on_cpu "$pid" >"$work/gu1" && on_cpu "$clock" >"$work/cu1"
    echo "$((g1 - g0)) $(spent_us "$work/gu0" "$work/gu1") $((c1 - c0)) $(spent_us "$work/cu0" "$work/cu1")" >>"$work/idle"
done
percent_of() { awk -v hz="$hz" -v col="$1" '{print $col * 100 / hz / 30}' "$work/idle" | stats 3; }
exact_of() { awk -v col="$1" '{print $col / 300000}' "$work/idle" | stats 3; }
echo "idle CPU, % of a core over 30 s, 3 spells (target 0.05 %, with the sound server):"
echo "  Quintavo, as clock ticks of 1/$hz s: $(percent_of 1); exact: $(exact_of 2)"
echo "  bare Qt clock, as clock ticks:      $(percent_of 3); exact: $(exact_of 4)"
echo "  raw (game ticks, us | bare clock ticks, us): $(awk '{printf "%d %d | %d %d; ", $1, $2, $3, $4}' "$work/idle")"
echo "  busiest threads: $(for t in /proc/"$pid"/task/*; do echo "$(awk '{print $14 + $15}' "$t/stat") $(cat "$t/comm")"; done | sort -rn | head -n 3 | tr '\n' ',')"
kill "$pid" "$clock"

# Click to sound, and what sound costs, on each sound server installed.
[ "${SOUND_RUNS:-3}" -gt 0 ] || exit 0
"$(dirname "$0")/sound-figures.sh" "$build" "${SOUND_RUNS:-3}"
