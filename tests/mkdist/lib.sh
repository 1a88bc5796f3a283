# Helpers for the mkdist tests: a scratch folder in the build tree, files
# made on the spot, and mkdist's whole output compared with what is expected.
#   script FILE <<EOF       UTF-8 in, code page 1252 with CR LF out
#   ansi <<EOF              the same, to standard output
#   file PATH [BYTES]       a file of BYTES zero bytes (default 1000)
#   expect STATUS ARGS... <<EOF
#                           mkdist ARGS prints exactly this (stdout and
#                           stderr together) and exits with STATUS
#   mkdist ARGS...          runs the mkdist under test ($MKDIST)
#   check "what" COMMAND... a check of the test's own
#   host PATH               PATH as mkdist shows a folder it found itself
#   finish                  the status of the whole file (last line)
# With MORVANE_MKDIST=exe the same suite runs mkdist.exe under Wine; NATIVE
# is then the Linux build, for comparing what the two make.
set -u
: "${MORVANE_BUILD:?}" "${MORVANE_SOURCE:?}"
NATIVE="$MORVANE_BUILD/mkdist"
if [ "${MORVANE_MKDIST:-}" = exe ]; then
    . "$MORVANE_SOURCE/scripts/wine-start.sh"
    # Wine reads names and arguments in the locale's code set: UTF-8, as
    # Windows would hand them over in UTF-16.
    export LC_ALL=C.UTF-8
    # One Wine server for the whole suite, not one started per run; ended
    # here unless it was running before. A first run starts the prefix's
    # services with no output of ours to keep open.
    if wineserver -p >/dev/null 2>&1; then
        trap 'wineserver -k >/dev/null 2>&1' EXIT
    fi
    wine "$MORVANE_BUILD/mkdist.exe" --help >/dev/null 2>&1
    MKDIST="$MORVANE_BUILD/mkdist.exe"
    WORK="$MORVANE_BUILD/tests-mkdist/$(basename "$0" .sh)-exe"
else
    MKDIST="$NATIVE"
    WORK="$MORVANE_BUILD/tests-mkdist/$(basename "$0" .sh)"
fi
rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"
FAILURES=0

fail() {
    echo "FAIL: $*"
    FAILURES=$((FAILURES + 1))
}

ansi() {
    iconv -f UTF-8 -t CP1252 | sed 's/$/\r/'
}

script() {
    mkdir -p "$(dirname "$1")"
    ansi >"$1"
}

file() {
    mkdir -p "$(dirname "$1")"
    head -c "${2:-1000}" /dev/zero >"$1"
}

mkdist() {
    case $MKDIST in
    *.exe) wine "$MKDIST" "$@" ;;
    *) "$MKDIST" "$@" ;;
    esac
}

host() {
    case $MKDIST in
    *.exe) printf 'Z:%s' "$1" | tr / '\\' ;;
    *) printf '%s' "$1" ;;
    esac
}

expect() {
    local want=$1 got expected status=0
    shift
    got=$(mkdist "$@" 2>&1) || status=$?
    expected=$(cat)
    if [ "$got" != "$expected" ]; then
        fail "mkdist $* prints otherwise:"
        diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$got") |
            sed '1s/.*/--- expected/; 2s/.*/+++ mkdist/'
    fi
    [ "$status" = "$want" ] || fail "mkdist $* exits with $status, expected $want"
}

check() {
    local what=$1
    shift
    "$@" || fail "$what"
}

finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$(basename "$0" .sh): $FAILURES failure(s)"
        exit 1
    fi
    echo "$(basename "$0" .sh): all passed"
    exit 0
}
