# shellcheck shell=bash
# Shared by the CI scripts: sourced, not run.

step() { printf '\n==== %s (%s)\n' "$*" "$(date -u +%H:%M:%S)"; }

# Root runs apt-get itself; anyone else goes through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

have_package() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'
}

# Installs the packages that are not installed yet, so a warm machine pays nothing here.
# APT_OPTIONS adds options of apt-get install (e.g. --no-install-recommends).
apt_updated=0
install_missing() {
    local missing=() p
    for p in "$@"; do
        have_package "$p" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    step "installing ${missing[*]}"
    if [ "$apt_updated" -eq 0 ]; then
        as_root apt-get update -qq >/dev/null
        apt_updated=1
    fi
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ${APT_OPTIONS:-} \
        "${missing[@]}" >/dev/null
}

# The messages that end a script: NAME: WHAT, NAME the script's own (lint, windows, ...).
fail() {
    printf '%s: %s\n' "${0##*/}" "$*" >&2
    exit 1
}

# at_exit COMMAND: COMMAND is run when the script ends, however it ends, an ending signal
# included; the last added first, so that what was set up last is undone first. A script adds
# its cleanup here and never sets an EXIT trap of its own, which would drop every other.
exit_actions=()
at_exit() { exit_actions+=("$1"); }
run_exit_actions() {
    # A background job that a signal ends before it has started its program runs the traps it
    # inherited; only the script itself cleans up.
    [ "$BASHPID" = "$$" ] || return 0
    local i
    for ((i = ${#exit_actions[@]} - 1; i >= 0; i--)); do
        eval "${exit_actions[i]}" || true
    done
}
trap run_exit_actions EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# make_scratch NAME: a temporary folder, its path in $NAME, removed when the script ends.
make_scratch() {
    local -n into=$1
    into=$(mktemp -d "${TMPDIR:-/tmp}/ci.XXXXXX")
    at_exit "rm -rf $(printf %q "$into")"
}

# await SECONDS WHAT COMMAND...: runs COMMAND until it succeeds, a tenth of a second apart; after
# SECONDS without success, says that it waited for WHAT and returns 1. The caller says what it saw.
await() {
    local seconds=$1 what=$2 end
    shift 2
    end=$((${EPOCHREALTIME/[.,]/} + seconds * 1000000))
    until "$@"; do
        if ((${EPOCHREALTIME/[.,]/} >= end)); then
            printf '%s: waited %s s for %s\n' "${0##*/}" "$seconds" "$what" >&2
            return 1
        fi
        sleep 0.1
    done
}

# running PID: the shell still counts its background child PID running. Once collected, the pid
# may be another process's, so nothing signals it then.
running() {
    local all
    all=$(jobs -rp)
    [[ $'\n'$all$'\n' == *$'\n'"$1"$'\n'* ]]
}

ended() { ! running "$1"; }

# end_child PID: ends a child that this script started in the background and collects it: SIGTERM,
# and SIGKILL ten seconds later if it is still running. (A background job that cannot be forked
# ends the script: no pid of a failed fork.)
end_child() {
    if running "$1"; then
        kill "$1" 2>/dev/null || true
        await 10 "the end of process $1" ended "$1" || kill -KILL "$1" 2>/dev/null || true
    fi
    wait "$1" 2>/dev/null || true
}

# compiles_with_werror BUILD_DIR: every compile command of the build makes warnings errors. Only
# -Werror itself counts: the hardening flags put -Werror=format-security in every release build.
compiles_with_werror() {
    awk '/"command":/ { all++; if ($0 !~ / -Werror( |")/) lacking++ }
        END {
            if (!lacking && all) exit 0
            printf "%d of %d compile commands without -Werror\n", lacking, all >"/dev/stderr"
            exit 1
        }' "$1/compile_commands.json"
}
