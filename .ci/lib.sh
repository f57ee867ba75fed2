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

# make_scratch NAME: a temporary folder, its path in $NAME, removed when the script ends,
# however it ends.
scratch_dirs=()
remove_scratch() {
    # A background job that a signal ends before it has started its program runs the traps it
    # inherited; only the script itself cleans up.
    [ "$BASHPID" = "$$" ] || return 0
    local d
    for d in "${scratch_dirs[@]}"; do
        rm -rf "$d"
    done
}
trap remove_scratch EXIT
make_scratch() {
    local -n into=$1
    into=$(mktemp -d "${TMPDIR:-/tmp}/ci.XXXXXX")
    scratch_dirs+=("$into")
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
