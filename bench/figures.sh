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

# Microseconds one run takes, its output discarded.
time_run() {
    local start end
    start=$(now_us)
    "$@" <<<"$count" >/dev/null
    end=$(now_us)
    printf '%s' "$((end - start))"
}

rate() {
    awk -v bytes="$1" -v us="$2" 'BEGIN { printf "%.0f", bytes / us }'
}

# compare LABEL FIGURE: the program against the reference, `reps` times, alternating which goes
# first; prints each pair, their ratios and the median.
compare() {
    local label=$1 figure=$2
    local program=$bin/$label reference=("$bin/figures-rows-ref" "$figure")
    local bytes
    bytes=$("$program" <<<"$count" | wc -c)
    if cmp -s <("$program" <<<"$count") <("${reference[@]}" <<<"$count"); then
        say "  output identical to the reference ($bytes bytes)"
    else
        say "  output DIFFERS from the reference"
    fi
    local ratios=() r a b
    for ((r = 0; r < reps; r++)); do
        if ((r % 2 == 0)); then
            a=$(time_run "$program")
            b=$(time_run "${reference[@]}")
        else
            b=$(time_run "${reference[@]}")
            a=$(time_run "$program")
        fi
        ratios+=("$(ratio "$a" "$b")")
        say "  $label run $((r + 1)): $a us ($(rate "$bytes" "$a") MB/s) against $b us" \
            "($(rate "$bytes" "$b") MB/s), ratio ${ratios[-1]}"
    done
    local m
    m=$(printf '%s\n' "${ratios[@]}" | median)
    say "  $label ratios: ${ratios[*]}"
    say "  $label median ratio: $m"
    if awk -v m="$m" 'BEGIN { exit !(m <= 2) }'; then
        say "  goal <= 2: met"
    else
        say "  goal <= 2: NOT met"
    fi
}

build_bench "$build" hashpyramid hashsteps figures-rows-ref
bin=$build/bin
say "hashpyramid against prebuilt rows, a figure of $count rows ($reps repetitions)"
compare hashpyramid pyramid
say "hashsteps against prebuilt rows, a figure of $count rows ($reps repetitions)"
compare hashsteps steps
