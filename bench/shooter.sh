#!/usr/bin/env bash
# What a frame of the game costs: CPU time per frame and share of one core at 25 frames a
# second, set side by side with the same game paced by a counted busy loop, and the writes and
# bytes per frame to a file and to a terminal. Goals: at most 2% of a core, one write a frame.
# Needs python3 and strace.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/bench-shooter"
seconds="${SECONDS_PER_RUN:-5}" # 5 s at 25 frames a second: about 125 frames

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DSUITE_BENCH=ON >/dev/null
cmake --build "$build" --target shooter shooter-busy >/dev/null
game="$build/bin/shooter"
busy="$build/bin/shooter-busy"

measure() { python3 "$root/bench/shooter_measure.py" "$@"; }

read -r cpu_s wall_s frames < <(measure cpu "$game" "$seconds")
read -r busy_cpu_s busy_wall_s busy_frames < <(measure cpu "$busy" "$seconds")
read -r file_writes file_bytes file_frames < <(measure file "$game" "$seconds")
read -r tty_writes tty_bytes tty_frames < <(measure terminal "$game" "$seconds")

awk -v cpu="$cpu_s" -v wall="$wall_s" -v frames="$frames" \
    -v bcpu="$busy_cpu_s" -v bwall="$busy_wall_s" -v bframes="$busy_frames" \
    -v fw="$file_writes" -v fb="$file_bytes" -v ff="$file_frames" \
    -v tw="$tty_writes" -v tb="$tty_bytes" -v tf="$tty_frames" 'BEGIN {
    share = cpu / wall; bshare = bcpu / bwall
    printf "paused game:     %d frames in %.2f s (%.1f frames/s), CPU %.4f s\n", frames, wall, frames / wall, cpu
    printf "  CPU per frame  %.3f ms, share of one core %.2f%% (goal <= 2%%): %s\n",
        1000 * cpu / frames, 100 * share, (share <= 0.02) ? "met" : "MISSED"
    printf "busy-loop game:  %d frames in %.2f s (%.1f frames/s), CPU %.4f s, share of one core %.1f%%\n",
        bframes, bwall, bframes / bwall, bcpu, 100 * bshare
    printf "  core share, busy loop / pause: %.0f x\n", (share > 0) ? bshare / share : 0
    # On a terminal the last write is the one that shows the cursor again as the game ends.
    printf "to a file:       %d writes for %d frames: %.3f writes per frame (goal 1): %s; %.1f bytes per frame\n",
        fw, ff, fw / ff, (fw == ff) ? "met" : "MISSED", fb / ff
    printf "to a terminal:   %d writes for %d frames: %.3f writes per frame (goal 1): %s; %.1f bytes per frame\n",
        tw - 1, tf, (tw - 1) / tf, (tw - 1 == tf) ? "met" : "MISSED", (tb - 6) / tf
}'
