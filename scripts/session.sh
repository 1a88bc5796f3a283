# Sourced by the scripts that run Wine for a whole session (check, demo,
# bench): the build tree's prefix, the build's private Xvfb unless the caller
# keeps the user's display, and nothing of either left running on exit.
# Usage: . scripts/session.sh BUILD_DIR [keep-display]
# Sets root, build (absolute), interactive (1 when the user's display is kept).
build=${1:-build}
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$(pwd)
build=$(cd "$build" && pwd)
export MORVANE_WINEPREFIX="$build/wineprefix"
interactive=0
if [ "${2:-}" = keep-display ] && [ -n "${DISPLAY:-}" ]; then
    interactive=1
else
    # The build's private Xvfb, even when the caller has a display.
    unset DISPLAY
fi
session_end() {
    ( . "$root/scripts/env.sh"; wineserver -k ) >/dev/null 2>&1 || true
    [ "$interactive" = 1 ] || "$root/scripts/display.sh" "$build" stop
}
trap session_end EXIT
. "$root/scripts/wine-start.sh"
