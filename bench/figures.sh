#!/usr/bin/env bash
# hashpyramid and hashsteps against figures_rows_ref.cpp, which writes the same rows from prebuilt
# text, flushed at each line end: goal a median ratio of 2 or less, and the same bytes. Into
# /dev/null, where the making of the rows shows most; the runs of a pair alternate which goes
# first, so that a change in the machine's load falls on both alike.
#
#   bench/figures.sh            (REPS=N for more or fewer repetitions, COUNT=N for the figure)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/bench
reps=${REPS:-9}
count=${COUNT:-20000}

# shellcheck source=bench/lib.sh
. "$root/bench/lib.sh"

time_program() { time_runs 1 "$program"; }
time_reference() { time_runs 1 "${reference[@]}"; }

rate() {
    awk -v bytes="$1" -v us="$2" 'BEGIN { printf "%.0f", bytes / us }'
}

# A time, and the rate of the figure's bytes in it.
in_us_and_rate() { printf '%s us (%s MB/s)' "$1" "$(rate "$bytes" "$1")"; }

# compare LABEL FIGURE: the program against the reference, side by side.
compare() {
    local label=$1 figure=$2
    local program=$bin/$label reference=("$bin/figures-rows-ref" "$figure")
    local bytes
    bytes=$("$program" <"$input" | wc -c)
    if cmp -s <("$program" <"$input") <("${reference[@]}" <"$input"); then
        say "  output identical to the reference ($bytes bytes)"
    else
        say "  output DIFFERS from the reference"
    fi
    side_by_side "$label" '<= 2' in_us_and_rate time_program time_reference
}

build_bench "$build" hashpyramid hashsteps figures-rows-ref
bin=$build/bin
input=$build/figures.in
printf '%s\n' "$count" >"$input"
say "hashpyramid against prebuilt rows, a figure of $count rows ($reps repetitions)"
compare hashpyramid pyramid
say "hashsteps against prebuilt rows, a figure of $count rows ($reps repetitions)"
compare hashsteps steps
