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
[ -f "$WINEPREFIX/.morvane-ready" ] && exit 0
rm -rf "$WINEPREFIX"
echo "prefix: creating $WINEPREFIX" >&2
wineboot -i >/dev/null 2>&1 8>&-
reg() { wine reg add "$@" /f >/dev/null 2>&1 8>&-; }
reg 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
wineserver -w 8>&-
touch "$WINEPREFIX/.morvane-ready"
