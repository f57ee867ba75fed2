#!/usr/bin/env bash
# The Windows build on Wine's console in tmux: hashpyramid's figure of 150 rows against a run that
# draws nothing (goal a median ratio of 2 or less; a byte a call makes it 50 and more), and the
# game's frames a second there against into a file (goal 0.6 or more). The runs of a pair
# alternate which goes first, so that a change in the machine's load falls on both alike.
#
#   bench/console.sh            (REPS=N for more or fewer repetitions, COUNT=N for the figure)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/bench-windows
reps=${REPS:-5}
count=${COUNT:-150}

# shellcheck source=bench/lib.sh
. "$root/bench/lib.sh"
# The waits, the scratch folder and the cleanup at exit, as the Wine stage has them.
# shellcheck source=.ci/lib.sh
. "$root/.ci/lib.sh"

scratch= # set by make_scratch
make_scratch scratch
socket=$scratch/tmux.socket
export WINEPREFIX=$scratch/prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree=;mshtml='
stop_wine() {
    tmux -S "$socket" kill-server >/dev/null 2>&1 || true
    wineserver -k >/dev/null 2>&1 || true
}
at_exit stop_wine

on_console() {
    tmux -S "$socket" new-session -d -s "$1" -x 80 -y 30 "$2" </dev/null
}

end_console() {
    tmux -S "$socket" kill-session -t "$1" >/dev/null 2>&1 || true
}

# Microseconds COMMAND takes on Wine's console, timed inside the terminal.
time_on_console() {
    local times=$scratch/times ended=0
    rm -f "$times"
    on_console timed "bash -c 'start=\$EPOCHREALTIME; $1; echo \$start \$EPOCHREALTIME >$times'"
    await 120 "$1 to end on Wine's console" test -s "$times" || ended=$?
    end_console timed
    [ "$ended" -eq 0 ] || fail "$1 did not end within 120 s"
    awk '{ sub(",", ".", $1); sub(",", ".", $2); printf "%d", ($2 - $1) * 1e6 }' "$times"
}

figure_time() { time_on_console "echo $count | wine '$bin/hashpyramid.exe'"; }
nothing_time() { time_on_console "echo 0 | wine '$bin/hashpyramid.exe'"; }

# Frames a second on the console, as console_check sees them drawn.
pace_on_console() {
    on_console game "wine '$bin/shooter.exe'"
    local pace
    pace=$(wine "$check" pace shooter.exe </dev/null 2>/dev/null | tr -d '\r' |
        sed -n 's/^ok: \([0-9.]*\) frames a second$/\1/p')
    end_console game
    printf '%s' "${pace:-0}"
}

# Frames a second into a file, counted by their score lines over two seconds after the first.
pace_into_file() {
    local out=$scratch/game.out game drew=0 c0 c1 t0 t1
    wine "$bin/shooter.exe" </dev/null >"$out" 2>/dev/null &
    game=$!
    await 30 "the game's first frame in a file" first_frame "$out" || drew=$?
    t0=$(now_us) c0=$(frames_in "$out")
    sleep 2 # the span measured
    t1=$(now_us) c1=$(frames_in "$out")
    end_child "$game"
    [ "$drew" -eq 0 ] || fail "the game drew no frame into a file in 30 s"
    awk -v c="$((c1 - c0))" -v us="$((t1 - t0))" 'BEGIN { printf "%.1f", c * 1e6 / us }'
}

frames_in() {
    LC_ALL=C grep -ac $'^\xc4\xe3\xb5\xc4\xb5\xc3\xb7\xd6:[0-9]*\r$' "$1" || true
}

first_frame() { [ "$(frames_in "$1")" -gt 0 ]; }

in_frames() { printf '%s frames a second' "$1"; }

bench_options=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DSUITE_CONSOLE_CHECKS=ON)
build_bench "$build" hashpyramid shooter console_check
bin=$build/bin
check=$build/testing/windows/console_check.exe
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
tmux -S "$socket" start-server \; set-option -g exit-empty off </dev/null
say "hashpyramid on Wine's console, a figure of $count rows against none ($reps repetitions)"
side_by_side "" '<= 2' in_us figure_time nothing_time
say "the game's frames a second on Wine's console against into a file ($reps repetitions)"
side_by_side "" '>= 0.6' in_frames pace_on_console pace_into_file
