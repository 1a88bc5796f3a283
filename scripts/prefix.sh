#!/usr/bin/env bash
# Makes the build tree's 32-bit Wine prefix once: a fixed 1024x768 virtual
# desktop (fast window teardown, fixed geometry) and no crash dialog.
# Usage: prefix.sh (with MORVANE_WINEPREFIX and DISPLAY set)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/env.sh"
mkdir -p "$(dirname "$WINEPREFIX")"
exec 8>"$WINEPREFIX.lock"
flock 8
# The caption buttons are drawn with Marlett, which this Wine does not find
# in its own data directory: the prefix gets a copy of its own.
install_marlett() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then
        cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
    fi
}
if [ -f "$WINEPREFIX/.morvane-ready" ]; then
    install_marlett
    exit 0
fi
rm -rf "$WINEPREFIX"
echo "prefix: creating $WINEPREFIX" >&2
wineboot -i >/dev/null 2>&1 8>&-
reg() { wine reg add "$@" /f >/dev/null 2>&1 8>&-; }
reg 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
wineserver -w 8>&-
install_marlett
touch "$WINEPREFIX/.morvane-ready"
