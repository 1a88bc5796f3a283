#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's prefix; the test
# emulator of the cross build. Usage: wine-run.sh PROGRAM.exe [ARGS...]
set -eu
. "$(dirname "$0")/wine-start.sh"
exec wine "$@"
