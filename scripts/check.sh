#!/usr/bin/env bash
# Runs every test of a built tree: unit tests and acceptance scenarios under
# Wine (on a private Xvfb), then short fuzz runs. Leaves nothing running.
set -eu
build=${1:-build}
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "$build" && pwd)
export MORVANE_WINEPREFIX="$build/wineprefix"
DISPLAY=$("$root/scripts/display.sh" "$build")
export DISPLAY
cleanup() {
    ( . "$root/scripts/env.sh"; wineserver -k ) >/dev/null 2>&1 || true
    "$root/scripts/display.sh" "$build" stop
}
trap cleanup EXIT
"$root/scripts/prefix.sh"
ctest --test-dir "$build" --output-on-failure </dev/null
