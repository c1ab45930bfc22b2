#!/usr/bin/env bash
# Where the Windows program's CPU goes while it listens to a quiet room
# under Wine: each thread's share of a core over 20 s, on a private
# PulseAudio (or PipeWire) whose default source is a quiet microphone. Wine
# names its PulseAudio driver's threads winepulse_mainloop (the server's
# messages) and winepulse_timer (a period's samples taken from the server);
# the game's first thread is its window's. Measured for the game listening,
# then for bare_capture, a stream alone: never read, and read every 10 and
# 20 ms; each ROUNDS times (default 2), taking turns, as other work on the
# machine comes and goes. Run by hand:
#
#   bench/wine-listen-threads.sh WINDOWS-BUILD [pulseaudio|pipewire [GAME-EXE...]]
#       (WINDOWS-BUILD made by ./windows.sh DIR -DQUINTAVO_TESTS=ON; GAME-EXE
#       the game's executables in it to compare, by default quintavo.exe)
set -euo pipefail
cd "$(dirname "$0")/.."
windows=$(cd "${1:?WINDOWS-BUILD}" && pwd)
kind=${2:-pulseaudio}
shift 2 || shift $#
games=("${@:-quintavo.exe}")
source bench/xvfb.sh
work=$(mktemp -d)
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d WINEPREFIX="$work/wine"
trap 'set +e; wineserver -k 2>/dev/null; kill "$xvfb" 2>/dev/null; bench/sound-server.sh stop "$work/server"; rm -rf "$work"' EXIT
eval "$(bench/sound-server.sh start "$kind" "$work/server")"
pactl load-module module-null-sink sink_name=micsink channels=1 rate=48000 >/dev/null
pactl load-module module-remap-source source_name=mic master=micsink.monitor channels=1 >/dev/null
pactl set-default-source mic
tests/windows/wine-prefix.sh "$WINEPREFIX"
wine reg add 'HKCU\Software\Quintavo' /v Ascolto /t REG_DWORD /d 1 /f >/dev/null 2>&1
start_xvfb "$work"

# `threads PID`: each thread's id, nanoseconds on a CPU and name.
threads() { local t; for t in /proc/"$1"/task/*; do echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat") $(tr ' ' _ <"$t/comm")"; done; }
# `measure NAME PID`: its threads' shares over 20 s, those of 0.01 % or more.
measure() {
    threads "$2" >"$work/before"; sleep 20; threads "$2" >"$work/after"
    awk -v name="$1" 'NR == FNR {was[$1] = $2; next}
        {d = ($2 - ($1 in was ? was[$1] : 0)) / 2e8; total += d; if (d >= 0.01) row[++n] = sprintf("    %-18s %.2f %%", $3, d)}
        END {printf "  %-30s %.2f %% of a core\n", name, total; for (i = 1; i <= n; i++) print row[i]}' "$work/before" "$work/after"
}
for _ in $(seq "${ROUNDS:-2}"); do
    for game in "${games[@]}"; do
        (cd "$windows" && exec wine "./$game") >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 200); do xdotool search --onlyvisible --name '^Quintavo$' >/dev/null 2>&1 && break; sleep 0.1; done
        xdotool type --delay 20 Bimbo; xdotool key Return; sleep 1; xdotool key Return; sleep 3
        measure "$game listening" "$pid"
        kill "$pid"; wait "$pid" 2>/dev/null || true
        wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true
    done
    for every in 0 10 20; do
        wine "$windows/bare_capture.exe" "$every" 30 >"$work/bare" 2>/dev/null &
        pid=$!
        for _ in $(seq 100); do grep -q ready "$work/bare" 2>/dev/null && break; sleep 0.1; done
        sleep 1
        measure "bare_capture, read every $every ms" "$pid"
        wait "$pid" || true
        wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true
    done
done
