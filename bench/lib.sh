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

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# ratio A B: A over B, to three places.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'
}
