# Sourced before any Wine run (the test emulator, the acceptance scenarios,
# check, demo and bench): a display (the build tree's private Xvfb when
# DISPLAY is not set), the build tree's prefix, made once, and the
# environment of every Wine run.
# Expects MORVANE_WINEPREFIX (the build tree's prefix, BUILD_DIR/wineprefix).
: "${MORVANE_WINEPREFIX:?MORVANE_WINEPREFIX names the Wine prefix}"
morvane_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
    DISPLAY=$("$morvane_scripts/display.sh" "$(dirname "$MORVANE_WINEPREFIX")")
    export DISPLAY
fi
"$morvane_scripts/prefix.sh"
. "$morvane_scripts/env.sh"
