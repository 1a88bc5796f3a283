#!/usr/bin/env bash
# Runs the differential test (fidelity.py) in the build tree's Wine prefix,
# with the Programs and Program Files folders that mkdist assumes, the
# longest usual ones (current Windows, a 20-character user name, a 32-bit
# program on a 64-bit system); both are put back afterwards.
# Usage: run.sh [--sample] [--only CASE]... [--verbose]
set -eu
: "${MORVANE_BUILD:?}" "${MORVANE_SOURCE:?}" "${MORVANE_WINEPREFIX:?}"
. "$MORVANE_SOURCE/scripts/wine-start.sh"
export MORVANE_BUILD
. "$MORVANE_SOURCE/scripts/regkeys.sh"
value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"
}
programs=$(value "$SHELL_FOLDERS" Programs)
program_files=$(value "$CURRENT_VERSION" ProgramFilesDir)
[ -n "$programs" ] && [ -n "$program_files" ] || { echo "run.sh: no Programs or ProgramFilesDir"; exit 1; }
restore() {
    wine reg add "$SHELL_FOLDERS" /v Programs /d "$programs" /f >/dev/null 2>&1
    wine reg add "$CURRENT_VERSION" /v ProgramFilesDir /d "$program_files" /f >/dev/null 2>&1
    rm -rf "$WINEPREFIX/drive_c/users/fidelite-utilisateur" "$WINEPREFIX/drive_c/Program Files (x86)"
}
trap restore EXIT
export FIDELITY_PROGRAMS='C:\users\fidelite-utilisateur\AppData\Roaming\Microsoft\Windows\Start Menu\Programs'
wine reg add "$SHELL_FOLDERS" /v Programs /d "$FIDELITY_PROGRAMS" /f >/dev/null 2>&1
wine reg add "$CURRENT_VERSION" /v ProgramFilesDir /d 'C:\Program Files (x86)' /f >/dev/null 2>&1
python3 "$MORVANE_SOURCE/tests/fidelity/fidelity.py" "$@"
