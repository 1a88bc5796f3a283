#!/usr/bin/env bash
# Configures (once) and builds the cross build in BUILD_DIR.
set -eu
build=${1:-build}
cd "$(dirname "$0")/.."
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
fi
cmake --build "$build" -j2
