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
# COMPARE=1 plays both in each run, the bare window and the game, and
# AGAINST=OTHER-WINDOWS-BUILD plays each program of that build too (the
# build before a change, say); each program on a fresh server, in the order
# given in odd runs and the other way round in even ones, with the figures
# of each and a table of the sounds heard whole. With TRACE=1 Wine's
# PulseAudio driver traces the programs' streams, and the figures tell how
# often the server ran dry while the driver held more of the sound than the
# server had yet asked for.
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
linux=$(cd "$2" && pwd)
runs=${3:-3}
options=("${@:4}")
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$linux/sound_onset" ] || { echo "wine sound figures: $linux/sound_onset is not built"; exit 1; }
# The builds played and the programs of each: a program is KIND-BUILD, its
# kind bare or game and its build the index of its folder in `builds`.
builds=("$(cd "$1" && pwd)")
[ -n "${AGAINST:-}" ] && builds+=("$(cd "$AGAINST" && pwd)")
kinds=(bare)
[ -n "${GAME:-}" ] && kinds=(game)
[ -n "${COMPARE:-}" ] && kinds=(bare game)
programs=()
for b in "${!builds[@]}"; do
    [ -f "${builds[b]}/sound_bench_window.exe" ] || { echo "wine sound figures: ${builds[b]}/sound_bench_window.exe is not built"; exit 1; }
    for k in "${kinds[@]}"; do programs+=("$k-$b"); done
done
win=${builds[0]}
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

# The program's own Wine log: its driver's trace with TRACE=1, else nothing.
program_debug=-all
[ -n "${TRACE:-}" ] && program_debug=-all,+pulse
launch() {  # PROGRAM [hold]: starts it; sets $program and $window
    local log=/dev/null dir=${builds[${1#*-}]}
    [ -n "${TRACE:-}" ] && log="$work/$1/${2:-wine}-$run.log"
    if [ "${1%-*}" = game ]; then
        launch_game "$dir" "${1#*-}" "$log"
        return
    fi
    WINEDEBUG=$program_debug wine "$dir/sound_bench_window.exe" "${options[@]}" "${@:2}" >/dev/null 2>"$log" &
    program=$!
    window=$(xdotool search --sync --name '^Quintavo: prova del suono$' | head -1)
}

# The game itself, installed by its installer, past its name prompt and
# greeting; sound_onset clicks it where Wine draws its surface.
# Each other build's game is installed into a folder of its own, whose name
# has no space: the installer takes /D= only unquoted.
launch_game() {  # BUILD-DIR BUILD LOG
    local folder='C:\Program Files\Quintavo' install=(/S)
    [ "$2" = 0 ] || { folder="C:\\Quintavo-$2" && install+=("/D=$folder"); }
    if [ ! -f "$(winepath -u "$folder\quintavo.exe" 2>/dev/null)" ]; then
        wine "$(ls "$1"/Quintavo-*-setup.exe)" "${install[@]}"
        wineserver -w
    fi
    (cd "$WINEPREFIX/drive_c" && WINEDEBUG=$program_debug exec wine "$folder\quintavo.exe") >/dev/null 2>"$3" &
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
    read -r x y _ < <(wine "$1/client_origin.exe" 'Quintavo ' | tr -d '\r')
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
    echo "$line" >>"$out/idle"
}

sweep=(0.5 0.75 1.0 1.25 1.5 1.75 2.0 2.5 3.0)
for p in "${programs[@]}"; do
    mkdir -p "$work/$p"
    : >"$work/$p/onsets" && : >"$work/$p/sweep" && : >"$work/$p/cuts" && : >"$work/$p/idle" && : >"$work/$p/clicks" && : >"$work/$p/playing"
done
# The machine's load and how busy its CPUs were, from /proc/stat: user, nice, system, idle, iowait, irq, softirq.
cpu_times() { awk '/^cpu / {print $2 + $3 + $4 + $7 + $8, $5 + $6}' /proc/stat; }
read -r busy_before idle_before < <(cpu_times)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

play_run() {  # PROGRAM: one run of it on a fresh server
    local p=$1 out="$work/$1" kind=${1%-*}
    dir="$work/server-$p-$run"
    eval "$("$here/sound-server.sh" start "$server_kind" "$dir")"
    export PULSE_SERVER
    server_pids=$("$here/sound-server.sh" pids "$dir")
    [ -z "${shape:-}" ] && shape=$(wine "$win/sound_bench_window.exe" --shape "${options[@]}" 2>/dev/null | tr -d '\r')
    launch "$p"
    # Under Wine the monitor gives nothing for up to 1.75 s after the recorder connects.
    ONSET_SETTLE_MS=2500 "$linux/sound_onset" "$window" "$win/suoni" 2 0.05 1.1 2 12 40 0.05 1.1 2 >"$work/onset.out"
    grep '^click' "$work/onset.out" >>"$out/onsets"
    grep '^click' "$work/onset.out" | sed "s/^/  run $run: /" >>"$out/clicks"
    # The sweep, each quiet from the end of the previous key's sound, and
    # meanwhile what the program spends on a CPU and how long its threads
    # and the sound server's wait for one: how busy the machine is for them.
    on_cpu $program >"$work/before"
    on_queue $program >"$work/queued-before"
    on_queue $server_pids >"$work/server-queued-before"
    local started=$EPOCHREALTIME
    ONSET_SETTLE_MS=2500 "$linux/sound_onset" "$window" "$win/suoni" 2 "${sweep[@]/#/+}" >"$work/sweep.out"
    on_cpu $program >"$work/after"
    on_queue $program >"$work/queued-after"
    on_queue $server_pids >"$work/server-queued-after"
    echo "$started $EPOCHREALTIME $(spent_us "$work/before" "$work/after") $(spent_us "$work/queued-before" "$work/queued-after")" \
        "$(spent_us "$work/server-queued-before" "$work/server-queued-after")" >>"$out/playing"
    grep '^click' "$work/sweep.out" | grep -v '^click 1 ' >>"$out/sweep"
    grep '^click' "$work/sweep.out" | sed "s/^/  run $run, sweep: /" >>"$out/clicks"
    # The key's sound, cut off 0.4 s in by a click left of the keys.
    if [ "$kind" = bare ]; then
        ONSET_SETTLE_MS=2500 "$linux/sound_onset" --cut-off "$window" "$win/suoni" 20 439 6 >"$work/cut.out"
        grep '^cut [0-9]' "$work/cut.out" >>"$out/cuts"
    fi
    # Idle: from 3 s after the last sound ended.
    sleep 3
    idle player
    stop_program
    if [ "$kind" = bare ]; then
        launch "$p" hold
        sleep 3
        idle "player+stopped-stream"
        stop_program
    fi
    "$here/sound-server.sh" stop "$dir"
}

for run in $(seq "$runs"); do
    order=("${programs[@]}")
    if [ $((run % 2)) = 0 ]; then
        order=()
        for ((i = ${#programs[@]} - 1; i >= 0; --i)); do order+=("${programs[i]}"); done
    fi
    for p in "${order[@]}"; do play_run "$p"; done
done
read -r busy_after idle_after < <(cpu_times)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Column N of each run over the sweep (microseconds) per second of it, in units of U microseconds.
per_second() { awk -v n="$1" -v u="$2" '{print $n / u / ($2 - $1)}'; }
label_of() {  # PROGRAM
    local what="the bare window"
    [ "${1%-*}" = game ] && what="the game"
    [ ${#builds[@]} = 1 ] || what="$what of ${builds[${1#*-}]}"
    echo "$what"
}
echo "== the stream Wine gives: $shape"
echo "== Wine $(wine --version 2>/dev/null), WASAPI through winepulse to a $server_kind null sink, recorded in pieces of $ONSET_FRAGMENT_MS ms; $runs runs$([ ${#programs[@]} = 1 ] || echo " of each program, alternated"), options: ${options[*]:-default}${BUSY:+; on CPUs $BUSY_CPUS beside two busy loops}"
echo "== the machine: $(nproc --all) CPUs, load average $load_before at the start and $load_after at the end; its CPUs $(awk -v b=$((busy_after - busy_before)) -v i=$((idle_after - idle_before)) 'BEGIN {printf "%.0f", b * 100 / (b + i)}') % busy over the runs${BUSY:+, the busy loops included}"
ms() { sed -E 's/.*: (-?[0-9.]+) ms.*/\1/'; }
# A sound due whole: one that no click cut off.
due() { grep -hE 'heard whole$|NOT heard whole|never heard' "$@" || true; }
# The driver's trace: each underflow the server told of, with what the driver
# still held (before its last write) and the room the server had asked for.
dry() {  # LOG...: how often the server ran dry while the driver held more of the sound than it could pass on
    cat "$@" 2>/dev/null | awk '
        /pulse_write held:/ {split($0, a, "held: "); split(a[2], b, ", avail: "); held = b[1] + 0; room = b[2] + 0}
        /: Underflow/ {if (held > room) n++; held = room = 0}
        END {print n + 0}'
}
report() {  # PROGRAM
    local p=$1 out="$work/$1" kind=${1%-*}
    echo "-- $(label_of "$p"):"
    echo "click to sound at the sink, ms (target: median 15, worst 30):"
    echo "  first click of a run: $(grep '^click 1 ' "$out/onsets" | ms | stats_over)"
    for q in 0.05 1.10 2.00 12.00 40.00; do
        echo "  after $q s: $(grep -v '^click 1 ' "$out/onsets" | grep "after $q s" | ms | stats_over)"
    done
    echo "  every click: $(grep -E '^click [0-9]+ .*: -?[0-9.]+ ms' "$out/onsets" | ms | stats_over)"
    echo "  never heard: $(grep -c 'never heard' "$out/onsets" || true); not heard whole: $(grep -c 'NOT heard whole' "$out/onsets" || true)"
    echo "the sweep: each quiet after the end of the previous sound, click to sound at the sink, ms, and sounds heard whole:"
    for q in "${sweep[@]}"; do
        label=$(printf '%.2f s after the end' "$q")
        grep -F "$label" "$out/sweep" >"$work/row" || true
        echo "  $label: $(grep -E ': -?[0-9.]+ ms' "$work/row" | ms | stats_over); whole $(grep -c 'heard whole$' "$work/row" || true) of $(wc -l <"$work/row")"
    done
    echo "  every click of the sweep: $(grep -E ': -?[0-9.]+ ms' "$out/sweep" | ms | stats_over); whole $(grep -c 'heard whole$' "$out/sweep" || true) of $(wc -l <"$out/sweep")"
    grep 'NOT heard whole' "$out/sweep" | sed 's/^/    /' || true
    if [ "$kind" = bare ]; then
        echo "click that cuts the sound off to silence at the sink, ms (target 15): $(grep 'silent' "$out/cuts" | sed -E 's/.*silent (-?[0-9.]+) ms.*/\1/' | stats_over)"
        echo "  never silent: $(grep -c 'never silent' "$out/cuts" || true); stopped before the click: $(grep -c 'stopped before' "$out/cuts" || true)"
    fi
    [ -n "${TRACE:-}" ] && echo "the server ran dry while Wine's driver held more of the sound: $(dry "$out"/wine-*.log) times"
    echo "over the sweep: the program's CPU, % of a core: $(per_second 3 10000 <"$out/playing" | stats_over 2)"
    echo "  ms a second that its threads waited for a CPU: $(per_second 4 1000 <"$out/playing" | stats_over);" \
        "the sound server's: $(per_second 5 1000 <"$out/playing" | stats_over)"
    echo "CPU while idle over 30 s, % of a core (ticks of 1/$hz s; exact microseconds):"
    measured=(player)
    [ "$kind" = bare ] && measured+=(player+stopped-stream)
    for what in "${measured[@]}"; do
        grep "^$what " "$out/idle" | awk -v hz="$hz" -v what="$what" '
            {for (i = 2; i <= 9; ++i) t[i] += $i; n++; line = line sprintf(" [%d %d %d %d]", $2, $3, $4, $5)}
            END {printf "  %s: program %.3f %%, wineserver %.3f %%, Wine'"'"'s services %.3f %%, sound server %.3f %% (mean of %d runs; exact %.3f, %.3f, %.3f, %.3f %%); ticks per run:%s\n",
                 what, t[2] * 100 / hz / 30 / n, t[3] * 100 / hz / 30 / n, t[4] * 100 / hz / 30 / n, t[5] * 100 / hz / 30 / n, n,
                 t[6] / 300000 / n, t[7] / 300000 / n, t[8] / 300000 / n, t[9] / 300000 / n, line}'
    done
    if [ -n "${VERBOSE:-}" ]; then cat "$out/clicks" "$out/cuts"; fi
}
for p in "${programs[@]}"; do report "$p"; done
if [ ${#programs[@]} -gt 1 ]; then
    echo "== sounds heard whole, of those no click cut off, $runs runs of each, alternated:"
    for p in "${programs[@]}"; do
        out="$work/$p"
        runs_broken=$({ grep -h 'NOT heard whole\|never heard' "$out/clicks" || true; } | sed -E 's/^  run ([0-9]+).*/\1/' | sort -u | wc -l)
        printf '  %s: whole %d of %d; not whole %d, in %d of %d runs; click to sound median %s ms%s\n' "$(label_of "$p")" \
            "$(due "$out/onsets" "$out/sweep" | grep -c 'heard whole$' || true)" "$(due "$out/onsets" "$out/sweep" | wc -l)" \
            "$(due "$out/onsets" "$out/sweep" | grep -vc 'heard whole$' || true)" "$runs_broken" "$runs" \
            "$(cat "$out/onsets" "$out/sweep" | grep -E ': -?[0-9.]+ ms' | ms | stats)" \
            "; its threads waited $(per_second 4 1000 <"$out/playing" | stats) ms a second for a CPU${TRACE:+; the server ran dry with the sound held $(dry "$out"/wine-*.log) times}"
    done
fi
