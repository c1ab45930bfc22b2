# The figures of a set of measures, for the benchmark scripts (sourced):
# of the numbers on stdin, one a line, with DECIMALS decimals (1 unless told),
# `stats [DECIMALS]` prints "4.2 (min 3.0, max 9.1)", the median (the lower
# of the two middle ones of an even count), the least and the most, and
# `stats_over [DECIMALS]` prints "median 4.2 (min 3.0, max 9.1) over 12", or
# nothing when there are none; `median_p95 [DECIMALS]` prints "median 4.2,
# 95th percentile 8.8 over 12" (the 95th the nearest rank), or nothing.
stats() { median_min_max "${1:-1}" ""; }
stats_over() { median_min_max "${1:-1}" over; }
median_min_max() {
    sort -g | awk -v d="$1" -v over="$2" '
        {v[NR] = $1}
        END {
            if (over && !NR) exit
            f = "%." d "f"
            figures = sprintf(f " (min " f ", max " f ")", v[int((NR + 1) / 2)], v[1], v[NR])
            printf "%s", over ? "median " figures " over " NR : figures
        }'
}
median_p95() {
    sort -g | awk -v d="$1" '
        {v[NR] = $1}
        END {
            if (!NR) exit
            rank = int(0.95 * NR + 0.999999)
            f = "%." (d == "" ? 1 : d) "f"
            printf "median " f ", 95th percentile " f " over %d", v[int((NR + 1) / 2)], v[rank < 1 ? 1 : rank], NR
        }'
}
