# Helpers for the mkdist tests: a scratch folder in the build tree, files
# made on the spot, and mkdist's whole output compared with what is expected.
#   script FILE <<EOF       UTF-8 in, code page 1252 with CR LF out
#   ansi <<EOF              the same, to standard output
#   file PATH [BYTES]       a file of BYTES zero bytes (default 1000)
#   expect STATUS ARGS... <<EOF
#                           mkdist ARGS prints exactly this (stdout and
#                           stderr together) and exits with STATUS
#   check "what" COMMAND... a check of the test's own
#   finish                  the status of the whole file (last line)
set -u
: "${MORVANE_BUILD:?}" "${MORVANE_SOURCE:?}"
MKDIST="$MORVANE_BUILD/mkdist"
WORK="$MORVANE_BUILD/tests-mkdist/$(basename "$0" .sh)"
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

expect() {
    local want=$1 got expected status=0
    shift
    got=$("$MKDIST" "$@" 2>&1) || status=$?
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
