#!/usr/bin/env bash
# series-pretest and series-posttest against series_ref.cpp, which reads with scanf, writes with
# printf and flushes where they flush: goal a median ratio of 1.3 or less, and the same bytes.
# Plain decimal numbers in and /dev/null out, so that reading and writing numbers show most; the
# runs of a pair alternate which goes first, so that a change in the machine's load falls on both.
#
#   bench/series.sh            (REPS=N for more or fewer repetitions, COUNT=N for the numbers)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/bench
reps=${REPS:-9}
count=${COUNT:-300000}

# shellcheck source=bench/lib.sh
. "$root/bench/lib.sh"

time_program() { time_runs 1 "$program"; }
time_reference() { time_runs 1 "${reference[@]}"; }

# compare LABEL VARIANT: the program against the reference, side by side.
compare() {
    local label=$1 variant=$2
    local program=$bin/$label reference=("$bin/series-ref" "$variant")
    if cmp -s <("$program" <"$input") <("${reference[@]}" <"$input"); then
        say "  output identical to the reference ($("$program" <"$input" | wc -c) bytes)"
    else
        say "  output DIFFERS from the reference"
    fi
    side_by_side "$label" '<= 1.3' in_us time_program time_reference
}

build_bench "$build" series-pretest series-posttest series-ref
bin=$build/bin
# The same numbers on every run and machine: -20 to 20 in steps of 0.001, in a scattered order.
input=$build/series.in
awk -v n="$count" 'BEGIN { for (i = 0; i < n; i++) printf "%.3f\n", (i * 7919 % 40001 - 20000) / 1000 }' >"$input"
say "series-pretest against the plain reference, $count numbers ($reps repetitions)"
compare series-pretest pretest
say "series-posttest against the plain reference, $count numbers ($reps repetitions)"
compare series-posttest posttest
