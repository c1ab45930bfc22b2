#!/usr/bin/env bash
# The game on a Linux desktop without a sound server (PULSE_SERVER points
# nowhere), its sound through ALSA, whose default PCM is the tests' clocked
# PCM (tests/ClockedPcm.cpp: plays at the pace of the clock and dates each
# run) or a file over null: the click-to-first-sample delay after each quiet,
# the CPU during play (a click every 3 s for 30 s) and while idle (30 s from
# 2 s after the last sound), as clock ticks from /proc and exactly from each
# thread's schedstat. Run by hand:
#
#   bench/alsa-figures.sh BUILD-DIR [RUNS] [PCM=clocked|null]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
pcm=clocked
for a in "$@"; do case $a in PCM=*) pcm=${a#PCM=} ;; esac; done
systems=(alsa)
plugin="$build/tests/sound/libasound_module_pcm_quintavo_clocked.so"
[ -x "$build/xtest_click" ] && [ -f "$plugin" ] || { echo "alsa figures: xtest_click or the clocked PCM not built"; exit 0; }
work=$(mktemp -d)
game= xvfb=
cleanup() { [ -n "$game" ] && kill "$game" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
source "$(dirname "$0")/xvfb.sh"
start_xvfb "$work"

hz=$(getconf CLK_TCK)
source "$(dirname "$0")/cpu-time.sh"
source "$(dirname "$0")/stats.sh"
# Each live thread's time on a CPU in ns, by name.
threads() { for t in /proc/"$1"/task/*; do echo "$(tr ' ' _ <"$t/comm") $(cut -d' ' -f1 "$t/schedstat")"; done | sort; }
spent() { join "$1" "$2" | awk '{d = ($3 - $2) / 1000; if (d > 0) printf "%s %d us, ", $1, d}'; }
click() { "$build/xtest_click" "$main" $((484 + 40 * ($1 % 3))) 439; }
quiets=(0.05 1.1 1.2 2 12 1.15 0.5 3)

for system in "${systems[@]}"; do
    : >"$work/onsets"; : >"$work/report"
    for run in $(seq "$runs"); do
        out="$work/played-$system-$run.raw"
        if [ "$pcm" = clocked ]; then
            printf 'pcm_type.quintavo_clocked { lib "%s" }\npcm.default { type quintavo_clocked file "%s" }\n' "$plugin" "$out"
        else
            printf 'pcm.default { type file slave.pcm { type null } file "%s" format raw }\n' "$out"
        fi >"$work/asound.conf"
        export ALSA_CONFIG_PATH="$work/asound.conf" PULSE_SERVER="unix:$work/no-such-server"
        export HOME="$work/home-$run" XDG_DATA_HOME=
        mkdir -p "$HOME"
        read -r _ game <<<"$("$build/mapwatch" "$build/quintavo")"
        sleep 0.3; xdotool type "Anna"; xdotool key Return; sleep 0.3; xdotool key Return
        main=$(xdotool search --sync --onlyvisible --name '^Quintavo $')
        sleep 1
        : >"$work/clicks"
        for i in "${!quiets[@]}"; do click "$i" >>"$work/clicks"; sleep "${quiets[$i]}"; done
        threads "$game" >"$work/p0"; p0=$(ticks "$game")
        for i in $(seq 0 9); do click "$i" >/dev/null; sleep 3; done
        threads "$game" >"$work/p1"; p1=$(ticks "$game")
        sleep 1   # 2 s after the last sound (1.5 s long, 3 s ago)
        threads "$game" >"$work/i0"; i0=$(ticks "$game")
        sleep 30
        threads "$game" >"$work/i1"; i1=$(ticks "$game")
        idle_us=$(join "$work/i0" "$work/i1" | awk '{t += $3 - $2} END {printf "%d", t / 1000}')
        {
            echo "  run $run: play: $((p1 - p0)) ticks; $(spent "$work/p0" "$work/p1")"
            echo "  run $run: idle: $((i1 - i0)) ticks ($(echo "($i1 - $i0) * 100 / $hz / 30" | bc -l | cut -c1-5) %), exact $idle_us us ($(echo "$idle_us / 300000" | bc -l | cut -c1-6) %); $(spent "$work/i0" "$work/i1")"
            echo "  run $run: threads: $(cut -d' ' -f1 "$work/i1" | tr '\n' ' ')"
        } >>"$work/report"
        if [ "$pcm" = clocked ]; then
            # Each click against the first run of the device after it, in ms from the click's arrival at the X server.
            awk 'NR == FNR {c0[NR] = $1; c1[NR] = $2; n = NR; next} {s[FNR] = $1; f[FNR] = $2; m = FNR}
                 END {for (i = 1; i <= n; i++) {next0 = (i < n) ? c0[i + 1] : 9e18; found = 0
                      for (j = 1; j <= m; j++) if (s[j] >= c0[i] && s[j] < next0) {printf "%d %.2f %d\n", i, (s[j] - c1[i]) / 1e6, f[j]; found = 1; break}
                      if (!found) printf "%d never 0\n", i}}' "$work/clicks" "$out.runs" >>"$work/onsets"
        fi
        kill "$game"; wait "$game" 2>/dev/null || true; game=
    done
    echo "== $system on the $pcm PCM ($runs runs, a fresh game each)"
    if [ -s "$work/onsets" ]; then
        echo "click to first sample, ms: first of a run $(awk '$1 == 1 && $2 != "never" {print $2}' "$work/onsets" | stats_over 2);" \
             "after a quiet $(awk '$1 > 1 && $2 != "never" {print $2}' "$work/onsets" | stats_over 2); never heard: $(grep -c never "$work/onsets" || true)"
        for i in "${!quiets[@]}"; do
            [ "$i" -gt 0 ] || continue
            echo "  after ${quiets[$((i - 1))]} s: $(awk -v k=$((i + 1)) '$1 == k && $2 != "never" {print $2}' "$work/onsets" | stats_over 2)"
        done
    fi
    cat "$work/report"
done
