#!/usr/bin/env bash
# Checks every generated distribution with mkdist and installs it with the
# real installer under Wine; prints the agreements, misses and false alarms.
# Leaves nothing running.
set -eu
. "$(dirname "$0")/session.sh" "${1:-build}"
MORVANE_BUILD=$build MORVANE_SOURCE=$root bash "$root/tests/fidelity/run.sh"
