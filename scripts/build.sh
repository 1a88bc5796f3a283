#!/usr/bin/env bash
# Configures (once) and builds the cross build in BUILD_DIR, and mkdist, the
# native tool, in BUILD_DIR/mkdist-native with its program at BUILD_DIR/mkdist.
set -eu
build=${1:-build}
cd "$(dirname "$0")/.."
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
fi
cmake --build "$build" -j2
if [ ! -f "$build/mkdist-native/build.ninja" ]; then
    cmake -S src/mkdist -B "$build/mkdist-native" -G Ninja -DCMAKE_CXX_COMPILER=g++ \
          -DMKDIST_OUTPUT_DIR="$(cd "$build" && pwd)" >/dev/null
fi
cmake --build "$build/mkdist-native" -j2
