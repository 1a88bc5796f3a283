#!/usr/bin/env bash
# Builds the native fuzz targets (tests/fuzz/fuzz_*.cpp) in BUILD_DIR/fuzz and
# runs one or all of them for SECONDS each, starting from the committed
# corpus. Fails when a target crashes or finds a fault.
# Usage: fuzz.sh BUILD_DIR TARGET|all SECONDS    (TARGET: fuzz_script, ...)
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 BUILD_DIR TARGET|all SECONDS" >&2
    exit 2
fi
build=$1 which=$2 seconds=$3
cd "$(dirname "$0")/.."
root=$(pwd)
mkdir -p "$build/fuzz"
out=$(cd "$build/fuzz" && pwd)

targets=()
for src in "$root"/tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    if [ "$which" = all ] || [ "$which" = "$name" ]; then
        targets+=("$name")
    fi
done
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz: no target named $which" >&2
    exit 2
fi

# One configure and build at a time: the tests of several targets may start
# together. The build is incremental, so changed sources are picked up.
(
    flock 9
    if [ ! -f "$out/build.ninja" ]; then
        cmake -S "$root/tests/fuzz" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
              -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$out/configure.log" 2>&1 ||
            { cat "$out/configure.log" >&2; exit 1; }
    fi
    cmake --build "$out" -j2 >"$out/build.log" 2>&1 || { cat "$out/build.log" >&2; exit 1; }
) 9>"$out/.lock"

# The runs add what they find to a scratch copy, never to the repository.
scratch=$(mktemp -d "$out/run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out/artifacts"
status=0
for name in "${targets[@]}"; do
    corpus="$scratch/$name"
    mkdir -p "$corpus"
    if [ -d "$root/tests/fuzz/corpus/$name" ]; then
        cp "$root/tests/fuzz/corpus/$name"/. "$corpus" -R
    fi
    dict=()
    [ -f "$root/tests/fuzz/$name.dict" ] && dict=("-dict=$root/tests/fuzz/$name.dict")
    log="$out/$name.log"
    if "$out/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$out/artifacts/$name-" "${dict[@]}" "$corpus" >"$log" 2>&1; then
        echo "fuzz: $name ran ${seconds}s: $(grep -o 'DONE.*\|Done [0-9]* runs.*' "$log" | tail -1)"
    else
        status=1
        echo "fuzz: $name FAILED (log $log, inputs in $out/artifacts):" >&2
        grep -A30 -m1 'ERROR\|==ERROR\|deadly signal\|runtime error' "$log" >&2 || tail -30 "$log" >&2
    fi
done
exit $status
