#!/usr/bin/env bash
# Runs every test of a built tree: unit tests and acceptance scenarios under
# Wine (on a private Xvfb) and short fuzz runs. Leaves nothing running.
set -eu
. "$(dirname "$0")/session.sh" "${1:-build}"
ctest --test-dir "$build" --output-on-failure </dev/null
