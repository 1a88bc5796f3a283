#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's prefix; the test
# emulator of the cross build. Without a DISPLAY it uses the build tree's
# private Xvfb. Usage: wine-run.sh PROGRAM.exe [ARGS...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
: "${MORVANE_WINEPREFIX:?MORVANE_WINEPREFIX names the Wine prefix}"
if [ -z "${DISPLAY:-}" ]; then
    DISPLAY=$("$here/display.sh" "$(dirname "$MORVANE_WINEPREFIX")")
    export DISPLAY
fi
"$here/prefix.sh"
. "$here/env.sh"
exec wine "$@"
