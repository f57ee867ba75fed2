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

time_program() { time_runs "$n" "${prefix[@]}" "$program"; }
time_reference() { time_runs "$n" "${prefix[@]}" "$reference"; }

# compare LABEL N GOAL PROGRAM REFERENCE [PREFIX...]: the two side by side, each timed over N
# runs, under the command PREFIX if given.
compare() {
    local label=$1 n=$2 goal=$3 program=$4 reference=$5
    shift 5
    local prefix=("$@")
    side_by_side "$label" "$goal" in_us time_program time_reference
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
compare modperiod "$batch" '<= 0.5' "$bin/modperiod" "$bin/modperiod-ref"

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
compare heapprobe 1 '<= 1.05' "$bin/heapprobe" "$bin/malloc-ref" prlimit --as=$cap
