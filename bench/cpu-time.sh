# What processes spend on a CPU, for the benchmark scripts (sourced).
# `ticks PIDS`: their clock ticks, ended threads included (/proc/PID/stat).
ticks() { local t=0 p; for p in "$@"; do t=$((t + $(awk '{print $14 + $15}' "/proc/$p/stat"))); done; echo "$t"; }
# The exact time: `on_cpu PIDS >FILE` notes each thread's nanoseconds,
# `spent_us BEFORE AFTER` the microseconds spent between two notes by the
# threads alive at the second (a thread that ended meanwhile takes its time
# with it; one that started brings all of its).
on_cpu() { local p t; for p in "$@"; do for t in /proc/"$p"/task/*; do echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat")"; done; done; }
spent_us() { awk 'NR == FNR {was[$1] = $2; next} {t += $2 - ($1 in was ? was[$1] : 0)} END {printf "%d\n", t / 1000}' "$1" "$2"; }
# `on_queue PIDS >FILE` notes the nanoseconds each thread has waited for a
# CPU while it could run, which spent_us reads the same way.
on_queue() { local p t; for p in "$@"; do for t in /proc/"$p"/task/*; do echo "${t##*/} $(cut -d' ' -f2 "$t/schedstat")"; done; done; }
