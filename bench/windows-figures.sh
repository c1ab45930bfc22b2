#!/usr/bin/env bash
# The Windows program under Wine, beside bare Win32 programs, each under
# the same private Xvfb and Wine prefix: the size of the executable and of
# the installer; the time from start to the name prompt on the screen (the
# X server's MapNotify), beside a bare Win32 name prompt and the same with
# the game's manifest (whose controls' look, Common Controls 6, Wine loads
# for the prompt), over STARTS (20 unless told) starts of each, alternated,
# and the ratio of each pair, with the machine's load; the time from the greeting's OK to the main window on
# the screen, which loads what the prompt did not need; how long the main
# window shows unpainted (black) as it appears after the greeting; the idle CPU
# with the main window up (the pointer resting on its surface, then on a
# white key), beside a bare Win32 window whose label changes once a second,
# each over 30 s, with Wine's own server. Run by hand, on a
# Release build made by windows.sh and a Linux build with the benchmarks:
#
#   [STARTS=20] bench/windows-figures.sh WINDOWS-BUILD-DIR LINUX-BUILD-DIR [RUNS]
set -euo pipefail
win=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
runs=${3:-5}
starts=${STARTS:-20}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
source "$here/xvfb.sh"
source "$here/cpu-time.sh"
source "$here/stats.sh"
start_xvfb "$work"
xsetroot -solid '#808080'  # a grey screen behind the windows: the only black is a window's own
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
"$here/../tests/windows/wine-prefix.sh" "$WINEPREFIX"
setup=$(ls "$win"/Quintavo-*-setup.exe)
wine "$setup" /S
wineserver -w
game='C:\Program Files\Quintavo\quintavo.exe'
cp "$win/bare_prompt.exe" "$win/bare_prompt_styled.exe" "$win/bare_clock.exe" "$WINEPREFIX/drive_c/"
wineserver -p60  # kept between the runs, as on a desktop where Wine is already up

kb() { echo "$(($(stat -c %s "$1") / 1024)) KiB"; }

echo "sizes:"
echo "  quintavo.exe: $(kb "$win/quintavo.exe")"
echo "  installer:    $(kb "$setup")"

load() { echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs"; }
gone() { for _ in $(seq 250); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.02; done; }
launch() {  # ms from the start to the first window on the screen; the program is ended
    local ms pid
    read -r ms pid < <(MAPWATCH_OVERRIDE_REDIRECT=1 "$linux/mapwatch" "$(command -v wine)" "$1")
    sleep 0.5
    kill "$pid" 2>/dev/null || true
    gone "$pid"
    echo "$ms"
}
# Windows' desktop is always up; Wine's ends a second after its last
# program, and a start after that would also start it again: a program of
# the benchmark's own keeps it up, as on a desktop where something is open.
(cd "$WINEPREFIX/drive_c" && exec wine 'C:\bare_clock.exe') >/dev/null 2>&1 &
holder=$!
sleep 3
: >"$work/game.ms"
: >"$work/bare.ms"
: >"$work/styled.ms"
before=$(load)
for _ in $(seq "$starts"); do
    launch "$game" >>"$work/game.ms"
    launch 'C:\bare_prompt.exe' >>"$work/bare.ms"
    launch 'C:\bare_prompt_styled.exe' >>"$work/styled.ms"
done
after=$(load)
kill "$holder"
gone "$holder"
echo "start to the name prompt on the screen, ms, median (min, max) of $starts starts of each, alternated:"
echo "  Quintavo:          $(stats <"$work/game.ms")"
echo "  bare Win32 prompt: $(stats <"$work/bare.ms")"
echo "  the same, with the game's manifest (Common Controls 6, per-monitor density): $(stats <"$work/styled.ms")"
ratios() { paste "$work/game.ms" "$work/${1:-bare}.ms" | awk '{printf "%.3f\n", $1 / $2}'; }
quartiles() { sort -g | awk '{v[NR] = $1} END {printf "%.2f to %.2f", v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)]}'; }
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
of_medians() { awk -v g="$(median <"$work/game.ms")" -v b="$(median <"$work/$1.ms")" 'BEGIN {printf "%.2f", g / b}'; }
echo "  Quintavo / bare, each pair: $(ratios | stats 2), the middle half $(ratios | quartiles); of the medians: $(of_medians bare)"
echo "  Quintavo / bare with the manifest, each pair: $(ratios styled | stats 2), the middle half $(ratios styled | quartiles); of the medians: $(of_medians styled)"
echo "  the machine: $before before, $after after"
echo "raw, ms: Quintavo: $(tr '\n' ' ' <"$work/game.ms")bare: $(tr '\n' ' ' <"$work/bare.ms")with the manifest: $(tr '\n' ' ' <"$work/styled.ms")"

our_server() {  # the Wine server of this prefix, whatever other prefixes run
    local p
    for p in $(pgrep -x wineserver64; pgrep -x wineserver); do
        tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
    done
}
idle() {  # microseconds of CPU over 30 s, the program and Wine's server: "PROGRAM SERVER"
    local pid=$1 server
    server=$(our_server)
    sleep 3
    on_cpu "$pid" >"$work/p0"
    on_cpu "$server" >"$work/s0"
    sleep 30
    on_cpu "$pid" >"$work/p1"
    on_cpu "$server" >"$work/s1"
    echo "$(spent_us "$work/p0" "$work/p1") $(spent_us "$work/s0" "$work/s1")"
}
: >"$work/game.idle"
: >"$work/game.key.idle"
: >"$work/bare.idle"
: >"$work/unpainted"
: >"$work/shown"
for _ in $(seq "$runs"); do
    (cd "$WINEPREFIX/drive_c" && exec wine "$game") >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do prompt=$(xdotool search --onlyvisible --name '^Quintavo$' 2>/dev/null | head -n 1) && [ -n "$prompt" ] && break; sleep 0.05; done
    xdotool windowfocus --sync "$prompt" 2>/dev/null || true
    xdotool type --delay 20 Anna
    xdotool key Return
    sleep 1
    # The middle of the window, on the screen's centre where it appears.
    "$linux/unpainted_watch" 490 412 300 200 2500 >>"$work/unpainted" &
    watch=$!
    "$linux/key_to_map" Return 600 400 >>"$work/shown" || echo "no main window" >&2  # the greeting's OK
    wait "$watch"
    for _ in $(seq 200); do main=$(xdotool search --onlyvisible --name '^Quintavo $' 2>/dev/null | head -n 1) && [ -n "$main" ] && break; sleep 0.05; done
    # The pointer resting on the window's surface, then on a white key.
    xdotool mousemove --window "$main" 30 520
    idle "$pid" >>"$work/game.idle"
    xdotool mousemove --window "$main" 410 400
    idle "$pid" >>"$work/game.key.idle"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    (cd "$WINEPREFIX/drive_c" && exec wine 'C:\bare_clock.exe') >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do clock=$(xdotool search --onlyvisible --name '^Bare clock$' 2>/dev/null | head -n 1) && [ -n "$clock" ] && break; sleep 0.05; done
    xdotool mousemove --window "$clock" 30 400
    idle "$pid" >>"$work/bare.idle"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
echo "the greeting's OK to the main window on the screen, ms, median (min, max) of $runs runs: $(stats <"$work/shown")"
echo "the main window unpainted (mostly black) as it appears, ms, median (min, max) of $runs runs: $(cut -d' ' -f1 "$work/unpainted" | stats)"
echo "  black samples of all, each run: $(awk '{printf "%s of %s; ", $2, $3}' "$work/unpainted")"
percent() { awk '{printf "%.4f\n", $1 / 30e6 * 100}'; }
echo "idle CPU, % of a core over 30 s, median (min, max) of $runs runs:"
echo "  Quintavo, the pointer on its surface: $(cut -d' ' -f1 "$work/game.idle" | percent | stats 3); with Wine's server: $(awk '{print $1 + $2}' "$work/game.idle" | percent | stats 3)"
echo "  Quintavo, the pointer on a white key: $(cut -d' ' -f1 "$work/game.key.idle" | percent | stats 3); with Wine's server: $(awk '{print $1 + $2}' "$work/game.key.idle" | percent | stats 3)"
echo "  bare Win32 clock: $(cut -d' ' -f1 "$work/bare.idle" | percent | stats 3); with Wine's server: $(awk '{print $1 + $2}' "$work/bare.idle" | percent | stats 3)"
echo "raw, microseconds (program server): Quintavo: $(tr '\n' ';' <"$work/game.idle") on a key: $(tr '\n' ';' <"$work/game.key.idle") bare clock: $(tr '\n' ';' <"$work/bare.idle")"
