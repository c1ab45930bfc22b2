#!/usr/bin/env bash
# What a child would hear from the Windows program under Wine, through
# Wine's PulseAudio driver to a private server's null sink: the delay from a
# click on a key to its sound at the sink after quiets of 0.05, 1.1, 2, 12
# and 40 s, the first click of a run on its own; the same, and whether each
# sound arrived whole, for a sweep of quiets from 0.5 to 3 s after the end
# of the previous sound (its file's end, where its stream runs out and the
# player lets the stream go 0.1 s later); how soon a click that plays
# a missing file silences the sound playing (what every new sound does to
# the old one first); and the CPU, while nothing plays, of the program's Wine
# process, of the wineserver, of Wine's services for the prefix and of the
# sound server, as clock ticks and
# exact times from /proc over 30 s: with the player alone, then with a
# stopped stream kept beside it, for what the player spares by letting its
# stream go. The program is bench/windows/SoundBenchWindow.cpp, the game's
# player on WASAPI with keys where the game has them, clicked by
# sound_onset through XTest. Each run starts a fresh server and program.
# Run by hand:
#
#   bench/wine-sound-figures.sh WINDOWS-BUILD LINUX-BUILD [RUNS [BUFFER-MS [mix]]]
#
# With GAME=1 it clicks the game itself, installed from WINDOWS-BUILD's
# installer, instead (no cut-off there: a cut-off is the same player's).
# SERVER=pipewire plays to PipeWire's null sink instead of PulseAudio's.
# BUSY=1 runs it all on two CPUs shared with two busy loops, a busy machine.
# On PulseAudio the recorder asks for pieces of 2 ms (ONSET_FRAGMENT_MS), so
# that the sink renders no further ahead: a sink that has rendered ahead
# mixes a new stream in by rewinding, which its monitor cannot do for what
# it has already handed to the recorder, and the recording would lack the
# first milliseconds of each new stream. PipeWire does not rewind: 5 ms.
#
# WINDOWS-BUILD holds sound_bench_window.exe (./windows.sh DIR -DQUINTAVO_TESTS=ON),
# LINUX-BUILD sound_onset (the Linux build with its tests, libpulse-dev, libxtst-dev).
set -euo pipefail
if [ -n "${BUSY:-}" ] && [ -z "${BUSY_CPUS:-}" ]; then
    BUSY_CPUS=$(python3 -c 'import os; c = sorted(os.sched_getaffinity(0)); print(",".join(map(str, c[-2:])))')
    export BUSY_CPUS
    exec taskset -c "$BUSY_CPUS" "$0" "$@"
fi
server_kind=${SERVER:-pulseaudio}
fragment_ms=5
[ "$server_kind" = pulseaudio ] && fragment_ms=2
export ONSET_FRAGMENT_MS=${ONSET_FRAGMENT_MS:-$fragment_ms}
win=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
runs=${3:-3}
options=("${@:4}")
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$linux/sound_onset" ] || { echo "wine sound figures: $linux/sound_onset is not built"; exit 1; }
[ -f "$win/sound_bench_window.exe" ] || { echo "wine sound figures: $win/sound_bench_window.exe is not built"; exit 1; }
work=$(mktemp -d)
program= xvfb= busy=()
stop_program() {
    if [ -n "$program" ]; then
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
    fi
    program=
}
cleanup() {
    stop_program
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
    for d in "$work"/server-*; do [ -d "$d" ] && "$here/sound-server.sh" stop "$d"; done
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
if [ -n "${BUSY:-}" ]; then
    for _ in 1 2; do
        sh -c 'while :; do :; done' &
        busy+=($!)
    done
fi

source "$here/xvfb.sh"
source "$here/cpu-time.sh"
source "$here/stats.sh"
start_xvfb "$work"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d WINEPREFIX="$work/wine"
"$here/../tests/windows/wine-prefix.sh" "$WINEPREFIX"
# The prefix's wineserver: the one whose folder is named after the prefix's device and inode.
server_key=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
wineserver_pid() {
    for p in $(pgrep -x wineserver64 || true; pgrep -x wineserver || true); do
        case "$(readlink "/proc/$p/cwd")" in */"$server_key") echo "$p"; return;; esac
    done
}

hz=$(getconf CLK_TCK)
percent() { echo "$1 * 100 / $hz / $2" | bc -l | awk '{printf "%.3f\n", $1}'; }

launch() {  # starts the program; sets $program and $window
    if [ -n "${GAME:-}" ]; then
        launch_game
        return
    fi
    wine "$win/sound_bench_window.exe" "${options[@]}" "$@" >/dev/null 2>&1 &
    program=$!
    window=$(xdotool search --sync --name '^Quintavo: prova del suono$' | head -1)
}

# GAME=1: the game itself, installed by its installer, past its name prompt and
# greeting; sound_onset clicks it where Wine draws its surface.
launch_game() {
    if [ ! -f "$WINEPREFIX/drive_c/Program Files/Quintavo/quintavo.exe" ]; then
        wine "$(ls "$win"/Quintavo-*-setup.exe)" /S
        wineserver -w
    fi
    (cd "$WINEPREFIX/drive_c" && exec wine 'C:\Program Files\Quintavo\quintavo.exe') >/dev/null 2>&1 &
    program=$!
    local prompt
    prompt=$(xdotool search --sync --onlyvisible --name '^Quintavo$' | head -1)
    xdotool windowfocus --sync "$prompt" 2>/dev/null || true
    xdotool type --delay 20 Anna
    xdotool key Return
    # The greeting is a box of its own, which takes the Return only once it
    # has the focus: on a busy machine it may not have it yet.
    local greeting=
    for _ in $(seq 200); do
        greeting=$(xdotool search --onlyvisible --name '^Quintavo$' | grep -vx "$prompt" | head -1 || true)
        [ -n "$greeting" ] && break
        sleep 0.05
    done
    xdotool windowfocus --sync "$greeting" 2>/dev/null || true
    xdotool key Return
    window=$(xdotool search --sync --onlyvisible --name '^Quintavo $' | head -1)
    local x y
    read -r x y _ < <(wine "$win/client_origin.exe" 'Quintavo ' | tr -d '\r')
    export ONSET_ORIGIN="$x $((y - 19))"
}

# Wine's other processes for the prefix: its services, devices and desktop.
wine_services() {
    for p in $(pgrep -f 'C:\\windows\\' || true); do
        if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then echo "$p"; fi
    done
}

idle() {  # LABEL: 30 s of the program, the wineserver, Wine's services and the sound server doing nothing
    local groups=("$program" "$(wineserver_pid)" "$(wine_services | tr '\n' ' ')" "$server_pids") line="$1" i
    local before=()
    for i in 0 1 2 3; do
        before[i]=$(ticks ${groups[i]})
        on_cpu ${groups[i]} >"$work/before$i"
    done
    sleep 30
    for i in 0 1 2 3; do line="$line $(($(ticks ${groups[i]}) - before[i]))"; done
    for i in 0 1 2 3; do on_cpu ${groups[i]} >"$work/after$i"; line="$line $(spent_us "$work/before$i" "$work/after$i")"; done
    echo "$line" >>"$work/idle"
}

: >"$work/onsets" && : >"$work/sweep" && : >"$work/cuts" && : >"$work/idle"
sweep=(0.5 0.75 1.0 1.25 1.5 1.75 2.0 2.5 3.0)
for run in $(seq "$runs"); do
    dir="$work/server-$run"
    eval "$("$here/sound-server.sh" start "$server_kind" "$dir")"
    export PULSE_SERVER
    server_pids=$("$here/sound-server.sh" pids "$dir")
    [ "$run" = 1 ] && echo "== the stream Wine gives: $(wine "$win/sound_bench_window.exe" --shape "${options[@]}" 2>/dev/null)"
    launch
    # Under Wine the monitor gives nothing for up to 1.75 s after the recorder connects.
    ONSET_SETTLE_MS=2500 "$linux/sound_onset" "$window" "$win/suoni" 2 0.05 1.1 2 12 40 0.05 1.1 2 >"$work/onset.out"
    grep '^click' "$work/onset.out" >>"$work/onsets"
    grep '^click' "$work/onset.out" | sed "s/^/  run $run: /" >>"$work/clicks"
    # The sweep, each quiet from the end of the previous key's sound.
    ONSET_SETTLE_MS=2500 "$linux/sound_onset" "$window" "$win/suoni" 2 "${sweep[@]/#/+}" >"$work/sweep.out"
    grep '^click' "$work/sweep.out" | grep -v '^click 1 ' >>"$work/sweep"
    grep '^click' "$work/sweep.out" | sed "s/^/  run $run, sweep: /" >>"$work/clicks"
    # The key's sound, cut off 0.4 s in by a click left of the keys.
    if [ -z "${GAME:-}" ]; then
        ONSET_SETTLE_MS=2500 "$linux/sound_onset" --cut-off "$window" "$win/suoni" 20 439 6 >"$work/cut.out"
        grep '^cut [0-9]' "$work/cut.out" >>"$work/cuts"
    fi
    # Idle: from 3 s after the last sound ended.
    sleep 3
    idle player
    stop_program
    if [ -z "${GAME:-}" ]; then
        launch hold
        sleep 3
        idle "player+stopped-stream"
        stop_program
    fi
    "$here/sound-server.sh" stop "$dir"
done

echo "== Wine $(wine --version 2>/dev/null), WASAPI through winepulse to a $server_kind null sink, recorded in pieces of $ONSET_FRAGMENT_MS ms; $runs runs, options: ${options[*]:-default}${BUSY:+; on CPUs $BUSY_CPUS beside two busy loops}"
echo "click to sound at the sink, ms (target: median 15, worst 30):"
ms() { sed -E 's/.*: (-?[0-9.]+) ms.*/\1/'; }
echo "  first click of a run: $(grep '^click 1 ' "$work/onsets" | ms | stats_over)"
for q in 0.05 1.10 2.00 12.00 40.00; do
    echo "  after $q s: $(grep -v '^click 1 ' "$work/onsets" | grep "after $q s" | ms | stats_over)"
done
echo "  every click: $(grep -E '^click [0-9]+ .*: -?[0-9.]+ ms' "$work/onsets" | ms | stats_over)"
echo "  never heard: $(grep -c 'never heard' "$work/onsets" || true); not heard whole: $(grep -c 'NOT heard whole' "$work/onsets" || true)"
echo "the sweep: each quiet after the end of the previous sound, click to sound at the sink, ms, and sounds heard whole:"
for q in "${sweep[@]}"; do
    label=$(printf '%.2f s after the end' "$q")
    grep -F "$label" "$work/sweep" >"$work/row" || true
    echo "  $label: $(grep -E ': -?[0-9.]+ ms' "$work/row" | ms | stats_over); whole $(grep -c 'heard whole$' "$work/row" || true) of $(wc -l <"$work/row")"
done
echo "  every click of the sweep: $(grep -E ': -?[0-9.]+ ms' "$work/sweep" | ms | stats_over); whole $(grep -c 'heard whole$' "$work/sweep" || true) of $(wc -l <"$work/sweep")"
grep 'NOT heard whole' "$work/sweep" | sed 's/^/    /' || true
if [ -z "${GAME:-}" ]; then
    echo "click that cuts the sound off to silence at the sink, ms (target 15): $(grep 'silent' "$work/cuts" | sed -E 's/.*silent (-?[0-9.]+) ms.*/\1/' | stats_over)"
    echo "  never silent: $(grep -c 'never silent' "$work/cuts" || true); stopped before the click: $(grep -c 'stopped before' "$work/cuts" || true)"
fi
echo "CPU while idle over 30 s, % of a core (ticks of 1/$hz s; exact microseconds):"
measured=(player)
[ -z "${GAME:-}" ] && measured+=(player+stopped-stream)
for what in "${measured[@]}"; do
    grep "^$what " "$work/idle" | awk -v hz="$hz" -v what="$what" '
        {for (i = 2; i <= 9; ++i) t[i] += $i; n++; line = line sprintf(" [%d %d %d %d]", $2, $3, $4, $5)}
        END {printf "  %s: program %.3f %%, wineserver %.3f %%, Wine'"'"'s services %.3f %%, sound server %.3f %% (mean of %d runs; exact %.3f, %.3f, %.3f, %.3f %%); ticks per run:%s\n",
             what, t[2] * 100 / hz / 30 / n, t[3] * 100 / hz / 30 / n, t[4] * 100 / hz / 30 / n, t[5] * 100 / hz / 30 / n, n,
             t[6] / 300000 / n, t[7] / 300000 / n, t[8] / 300000 / n, t[9] / 300000 / n, line}'
done
if [ -n "${VERBOSE:-}" ]; then cat "$work/clicks" "$work/cuts"; fi
