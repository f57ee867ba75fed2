# shellcheck shell=bash
# Shared by the benchmarks that set a program against a reference: sourced, not run.

say() { printf '%s\n' "$*"; }

# build_bench BUILD_DIR TARGET...: the programs and their references come out of one build, with
# one compiler and its flags; `bench_options` adds to its configure (a cross build's toolchain).
bench_options=()
build_bench() {
    local build=$1
    shift
    cmake -S "$(dirname "${BASH_SOURCE[0]}")/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DSUITE_BENCH=ON "${bench_options[@]}" >/dev/null
    cmake --build "$build" --target "$@" >/dev/null
}

now_us() {
    local t=${EPOCHREALTIME/[.,]/}
    printf '%s' "$((10#$t))"
}

# time_runs N COMMAND...: microseconds a run of COMMAND takes, the mean of N runs, its input the
# file `input` (/dev/null where the script sets none) and its output discarded.
time_runs() {
    local n=$1 start end i
    shift
    start=$(now_us)
    for ((i = 0; i < n; i++)); do
        "$@" <"${input:-/dev/null}" >/dev/null
    done
    end=$(now_us)
    printf '%s' "$(((end - start) / n))"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# ratio A B: A over B, to three places.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'
}

# side_by_side LABEL GOAL SHOW FIRST SECOND: `reps` pairs of figures, each printed by the function
# FIRST or SECOND (which see the caller's locals), taking turns at going first so that a change in
# the machine's load falls on both alike. Prints each pair as SHOW words a figure, with FIRST over
# SECOND; then the ratios, their median and whether it meets GOAL ("<= 2", ">= 0.6"). The script
# sets `reps`.
side_by_side() {
    local label=${1:+$1 } goal=$2 show=$3 first=$4 second=$5 ratios=() r a b m
    for ((r = 0; r < ${reps:?}; r++)); do
        if ((r % 2 == 0)); then
            a=$("$first")
            b=$("$second")
        else
            b=$("$second")
            a=$("$first")
        fi
        ratios+=("$(ratio "$a" "$b")")
        say "  ${label}run $((r + 1)): $("$show" "$a") against $("$show" "$b"), ratio ${ratios[-1]}"
    done
    m=$(printf '%s\n' "${ratios[@]}" | median)
    say "  ${label}ratios: ${ratios[*]}"
    say "  ${label}median ratio: $m"
    if awk -v m="$m" "BEGIN { exit !(m $goal) }"; then
        say "  goal $goal: met"
    else
        say "  goal $goal: NOT met"
    fi
}

in_us() { printf '%s us' "$1"; }
