#!/usr/bin/env bash
# modperiod against numbers_modperiod_ref.cpp (goal a median ratio of 0.5 or less, the same bytes)
# and heapprobe against a bare malloc(400) loop under the same 2 GiB address-space limit (goal 1.05
# or less, counts within 1%). The runs of a pair alternate which goes first, so that a change in
# the machine's load falls on both alike.
#
#   bench/numbers.sh            (REPS=N for more or fewer repetitions)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/bench
reps=${REPS:-9}
batch=${BATCH:-20}          # modperiod runs per timed sample: one run is a few milliseconds
cap=$((2 * 1024 * 1024 * 1024))

# shellcheck source=bench/lib.sh
. "$root/bench/lib.sh"

# Microseconds taken by `batch` runs of the command, output discarded.
time_batch() {
    local n=$1
    shift
    local start end i
    start=$(now_us)
    for ((i = 0; i < n; i++)); do
        "$@" >/dev/null
    done
    end=$(now_us)
    printf '%s' "$((end - start))"
}

# Times the program and its reference `reps` times, alternating which goes first, and prints
# each ratio and their median; the median is left in $last_median.
compare() {
    local label=$1 n=$2 program=$3 reference=$4
    shift 4
    local ratios=() r a b
    for ((r = 0; r < reps; r++)); do
        if ((r % 2 == 0)); then
            a=$(time_batch "$n" "$@" "$program")
            b=$(time_batch "$n" "$@" "$reference")
        else
            b=$(time_batch "$n" "$@" "$reference")
            a=$(time_batch "$n" "$@" "$program")
        fi
        ratios+=("$(ratio "$a" "$b")")
        say "  $label run $((r + 1)): $((a / n)) us against $((b / n)) us, ratio ${ratios[-1]}"
    done
    last_median=$(printf '%s\n' "${ratios[@]}" | median)
    say "  $label ratios: ${ratios[*]}"
    say "  $label median ratio: $last_median"
}

verdict() {
    if awk -v m="$1" -v goal="$2" 'BEGIN { exit !(m <= goal) }'; then
        say "  goal <= $2: met"
    else
        say "  goal <= $2: NOT met"
    fi
}

build_bench "$build" modperiod heapprobe modperiod-ref malloc-ref
bin=$build/bin

say "modperiod against the plain reference ($reps repetitions of $batch runs each)"
"$bin/modperiod" >"$build/modperiod.out"
"$bin/modperiod-ref" >"$build/modperiod_ref.out"
if cmp -s "$build/modperiod.out" "$build/modperiod_ref.out"; then
    say "  output identical to the reference ($(wc -c <"$build/modperiod.out") bytes)"
else
    say "  output DIFFERS from the reference"
fi
compare modperiod "$batch" "$bin/modperiod" "$bin/modperiod-ref"
verdict "$last_median" 0.5

say "heapprobe against malloc(400) under a $((cap >> 20)) MiB address-space limit ($reps repetitions)"
probe_count=$(prlimit --as=$cap "$bin/heapprobe")
ref_count=$(prlimit --as=$cap "$bin/malloc-ref")
apart=$(awk -v a="$probe_count" -v b="$ref_count" 'BEGIN { d = a - b; if (d < 0) d = -d; printf "%.3f", 100 * d / b }')
say "  counts: heapprobe $probe_count, reference $ref_count, $apart% apart"
if awk -v d="$apart" 'BEGIN { exit !(d <= 1) }'; then
    say "  counts within 1%: yes"
else
    say "  counts within 1%: NO"
fi
compare heapprobe 1 "$bin/heapprobe" "$bin/malloc-ref" prlimit --as=$cap
verdict "$last_median" 1.05
