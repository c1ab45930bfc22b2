#!/usr/bin/env bash
# What a child hears, and what it costs, on each sound server: the delay
# from a click on a key to its sound at the server's null sink after quiets
# of 0.05, 1.1, 1.2, 2, 12 and 40 s (and just as the last sound ends), the
# first click of a run on its own; whether each sound reached the sink whole;
# the CPU of the game and of the server during play (a click every 3 s for
# 30 s) and while idle (30 s from 2 s after the last sound), as clock ticks
# from /proc. Each run starts a fresh server and a fresh game. Run by hand:
#
#   bench/sound-figures.sh BUILD-DIR [RUNS] [SERVER...]     (servers: pulseaudio pipewire)
#
# The recorder asks for 5 ms pieces; ONSET_FRAGMENT_MS=100 makes it ask for
# long ones, as a recorder (or a player) that cares for little wake-ups does:
# on PipeWire it then sets a slower pace for the whole graph, the game's
# sounds included.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
servers=("$@")
[ ${#servers[@]} -gt 0 ] || servers=(pulseaudio pipewire)
[ -x "$build/sound_onset" ] || { echo "sound figures: sound_onset not built (needs libpulse-dev and libxtst-dev)"; exit 0; }
server_sh="$(dirname "$0")/sound-server.sh"
work=$(mktemp -d)
game=
xvfb=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    for d in "$work"/server-*; do [ -d "$d" ] && "$server_sh" stop "$d"; done
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/xvfb.sh"
start_xvfb "$work"

hz=$(getconf CLK_TCK)
source "$(dirname "$0")/cpu-time.sh"
source "$(dirname "$0")/stats.sh"
percent() { echo "$1 * 100 / $hz / $2" | bc -l | awk '{printf "%.3f\n", $1}'; }
# The length of the keys' sounds, which the clicks every 3 s must outlast.
sound_s=$(/usr/bin/python3 -c "import wave; w = wave.open('$build/suoni/9.wav'); print(round(w.getnframes() / w.getframerate(), 3))")
end=$sound_s
end_after=$(echo "$sound_s + 0.05" | bc -l)

launch() {  # starts the game past its boxes; sets $game and $main
    export HOME="$work/home-$RANDOM" XDG_DATA_HOME=
    mkdir -p "$HOME"
    read -r _ game <<<"$("$build/mapwatch" "$build/quintavo")"
    sleep 0.3
    xdotool type "Anna"
    xdotool key Return
    sleep 0.3
    xdotool key Return
    main=$(xdotool search --sync --onlyvisible --name '^Quintavo $')
    sleep 0.5
}

for server in "${servers[@]}"; do
    if ! command -v "$server" >/dev/null; then
        echo "== $server: not installed, skipped"
        continue
    fi
    : >"$work/$server.onsets" && : >"$work/$server.play-game" && : >"$work/$server.play-server" && : >"$work/$server.idle"
    for run in $(seq "$runs"); do
        dir="$work/server-$server-$run"
        eval "$("$server_sh" start "$server" "$dir")"
        export PULSE_SERVER
        server_pids=$("$server_sh" pids "$dir")
        # The server's own cost, before any game: what it spends with no client.
        sleep 5
        s0=$(ticks $server_pids)
        on_cpu $server_pids >"$work/su0"
        sleep 30
        on_cpu $server_pids >"$work/su1"
        echo "$(percent $(($(ticks $server_pids) - s0)) 30) $(($(ticks $server_pids) - s0)) $(spent_us "$work/su0" "$work/su1")" >>"$work/$server.baseline"
        launch
        # The first click of the run, then each quiet; then the short ones again.
        "$build/sound_onset" "$main" "$build/suoni" 2 0.05 1.1 1.2 2 12 40 0.05 1.1 1.2 2 "$end" "$end_after" 2 \
            >"$work/onset.out"
        grep '^click' "$work/onset.out" | sed "s/^/  $server run $run: /" >>"$work/$server.clicks"
        awk -v run="$run" '/^click/ {print}' "$work/onset.out" >>"$work/$server.onsets"
        grep '^heard whole' "$work/onset.out" | sed "s/^/run $run: /" >>"$work/$server.whole"
        sleep 3

        # Play: a click every 3 s for 30 s, keys 9 to 11, never an answer.
        g0=$(ticks "$game") s0=$(ticks $server_pids)
        for i in $(seq 0 9); do
            xdotool mousemove --window "$main" $((484 + 40 * (i % 3))) 439 click 1
            sleep 3
        done
        g1=$(ticks "$game") s1=$(ticks $server_pids)
        g0p=$g0 s0p=$s0 g1p=$g1 s1p=$s1
        percent $((g1 - g0)) 30 >>"$work/$server.play-game"
        percent $((s1 - s0)) 30 >>"$work/$server.play-server"
        # Idle: from 2 s after the last sound ended (the last click was 3 s ago).
        sleep "$(echo "$sound_s + 2 - 3" | bc -l | awk '{print ($1 > 0 ? $1 : 0)}')"
        g0=$(ticks "$game") s0=$(ticks $server_pids)
        on_cpu "$game" >"$work/gu0" && on_cpu $server_pids >"$work/su0"
        for t in /proc/"$game"/task/*; do echo "$(awk '{print $14 + $15}' "$t/stat") $(tr " " _ <"$t/comm")"; done >"$work/threads0"
        sleep 30
        g1=$(ticks "$game") s1=$(ticks $server_pids)
        on_cpu "$game" >"$work/gu1" && on_cpu $server_pids >"$work/su1"
        for t in /proc/"$game"/task/*; do echo "$(awk '{print $14 + $15}' "$t/stat") $(tr " " _ <"$t/comm")"; done >"$work/threads1"
        echo "$(percent $((g1 - g0 + s1 - s0)) 30) $((g1 - g0)) $((s1 - s0)) $(spent_us "$work/gu0" "$work/gu1") $(spent_us "$work/su0" "$work/su1")" >>"$work/$server.idle"
        echo "$((g1p - g0p)) $((s1p - s0p))" >>"$work/$server.play-ticks"
        echo "  $server run $run: idle ticks over 30 s: game $((g1 - g0)), server $((s1 - s0)); by the game's threads:" \
            "$(paste -d' ' "$work/threads0" "$work/threads1" | awk '$3 - $1 > 0 {printf "%s %d, ", $2, $3 - $1}')" \
            >>"$work/$server.threads"
        kill "$game"
        wait "$game" 2>/dev/null || true
        game=
        "$server_sh" stop "$dir"
    done

    echo "== $server ($runs runs, a fresh server and game each; keys' sounds $sound_s s long)"
    echo "click to sound at the sink, ms (target: median 15, worst 30):"
    onset() { grep -E "$1" "$work/$server.onsets" | sed -E 's/.*: (-?[0-9.]+) ms.*/\1/' | stats_over 3; }
    echo "  first click of a run: $(onset '^click 1 ')"
    for q in $(printf '%s\n' 0.05 1.10 1.20 2.00 12.00 40.00 "$(printf %.2f "$end")" "$(printf %.2f "$end_after")" | awk '!seen[$0]++'); do
        echo "  after $q s: $(grep -v '^click 1 ' "$work/$server.onsets" | grep -E "after $q s" | sed -E 's/.*: (-?[0-9.]+) ms.*/\1/' | stats_over 3)"
    done
    echo "  every click: $(onset '^click')"
    echo "  never heard: $(grep -c 'never heard' "$work/$server.onsets" || true); not heard whole: $(grep -c 'NOT heard whole' "$work/$server.onsets" || true); cut off by the next click: $(grep -c 'cut off' "$work/$server.onsets" || true)"
    echo "CPU during play, % of a core (a click every 3 s for 30 s; target: game and server together 2 %):"
    echo "  game:   $(stats_over 3 <"$work/$server.play-game")"
    echo "  server: $(stats_over 3 <"$work/$server.play-server")"
    echo "  together: $(awk '{print ($1 + $2) * 100 / '"$hz"' / 30}' "$work/$server.play-ticks" | stats_over 3); ticks of 1/$hz s, game and server, per run: $(tr ' \n' '+ ' <"$work/$server.play-ticks")"
    echo "CPU while idle, from 2 s after the last sound, game and server together, % of a core over 30 s (target 0.05 %):"
    echo "  $(cut -d' ' -f1 "$work/$server.idle" | stats_over 3); ticks of 1/$hz s, game and server, per run: $(cut -d' ' -f2,3 "$work/$server.idle" | tr ' \n' '+ ' )"
    echo "  exact: $(awk '{print ($4 + $5) / 300000}' "$work/$server.idle" | stats_over 3); microseconds, game and server, per run: $(cut -d' ' -f4,5 "$work/$server.idle" | tr ' \n' '+ ' )"
    echo "  the server alone before the game started, 30 s: $(cut -d' ' -f1 "$work/$server.baseline" | stats_over 3); ticks per run: $(cut -d' ' -f2 "$work/$server.baseline" | tr '\n' ' '); exact, microseconds: $(cut -d' ' -f3 "$work/$server.baseline" | tr '\n' ' ')"
    if [ -n "${VERBOSE:-}" ]; then cat "$work/$server.clicks" "$work/$server.threads"; fi
done
