#!/usr/bin/env bash
# Copy benchmark: the installer against the platform's CopyFileA on the same
# payload, in one run under the same Wine. Generates a distribution (about
# 200 files, 64 MB, one of them 32 MB), installs it with the robot accepting
# the defaults, copies the same files with tools/copybench.exe, several runs
# of each taken in turn, and prints both median wall times and their ratio.
# Both times include starting the Wine process; the installer's also holds
# its dialogs as the robot plays them, so the same installation with nothing
# to copy is timed too, for the part of the whole that is not copying.
# Leaves nothing running.
# Usage: bench.sh BUILD_DIR   (BENCH_RUNS=n for another number of runs)
set -eu
runs=${BENCH_RUNS:-5}
. "$(dirname "$0")/session.sh" "${1:-build}"

bench_unix="$WINEPREFIX/drive_c/bench"
bench_win='C:\bench'
dist="$bench_unix/dist"
app="Morvane Bench"
installed="$WINEPREFIX/drive_c/Program Files/$app"
copied="$bench_unix/copy"

# The distribution: one 32 MiB file and 199 files of 40 to 290 KB in ten
# subdirectories, some of them whole numbers of 8192-byte blocks.
rm -rf "$bench_unix" "$installed"
mkdir -p "$dist/data"
cp "$build/Install.exe" "$dist/SETUP.EXE"
{
    printf '[Install]\r\nApplication=%s\r\nTitre=%s\r\n[Fichiers]\r\n' "$app" "$app"
    printf 'Grand fichier=data\\GRAND.DAT\r\n'
    for i in $(seq 1 199); do
        printf 'Fichier %d=data\\d%d\\F%03d.DAT\r\n' "$i" $((i % 10)) "$i"
    done
} >"$dist/SETUP.INF"
head -c $((32 * 1024 * 1024)) /dev/urandom >"$dist/data/GRAND.DAT"
for i in $(seq 1 199); do
    size=$((40000 + (i * 104729) % 250000))
    [ $((i % 7)) -eq 0 ] && size=$((size / 8192 * 8192))
    mkdir -p "$dist/data/d$((i % 10))"
    head -c "$size" /dev/urandom >"$dist/data/d$((i % 10))/$(printf 'F%03d.DAT' "$i")"
done
files=$(find "$dist/data" -type f | wc -l)
bytes=$(find "$dist/data" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
echo "payload: $files files, $bytes bytes (largest $((32 * 1024 * 1024)))"

printf 'dir keep\nbox OK\n' >"$dist/plan.txt"
# The same installation with an empty [Fichiers].
mkdir -p "$bench_unix/empty"
cp "$dist/SETUP.EXE" "$dist/plan.txt" "$bench_unix/empty/"
printf '[Install]\r\nApplication=%s\r\nTitre=%s\r\n[Fichiers]\r\n' "$app" "$app" \
    >"$bench_unix/empty/SETUP.INF"
# Start-up on a script of 10,000 lines: [Fichiers] lines naming ten small
# files, so the size pre-scan probes each; timed to the DIRECTORY dialog,
# where the robot cancels, against the same run on the empty script.
mkdir -p "$bench_unix/long/small"
cp "$dist/SETUP.EXE" "$bench_unix/long/"
for i in $(seq 0 9); do head -c 1000 /dev/urandom >"$bench_unix/long/small/S$i.DAT"; done
{
    printf '[Install]\r\nApplication=%s\r\nTitre=%s\r\n[Fichiers]\r\n' "$app" "$app"
    for i in $(seq 1 9996); do printf 'Ligne %d=small\\S%d.DAT\r\n' "$i" $((i % 10)); done
} >"$bench_unix/long/SETUP.INF"
printf 'dir cancel\n' >"$bench_unix/long/plan.txt"
printf 'dir cancel\n' >"$bench_unix/empty/cancel.txt"

# One server for all the runs, started outside the timings.
wineserver -p
now() { date +%s%N; }

# Installs from the distribution folder $1 (dist or empty).
install_once() {
    rm -rf "$installed"
    local start end
    start=$(now)
    wine "$build/robot.exe" -version nt40 -timeout 600 "$bench_win\\$1\\SETUP.EXE" \
        "$bench_win\\$1\\plan.txt" "$bench_win\\transcript.txt" >/dev/null 2>&1 </dev/null ||
        { echo "bench: the installation failed:" >&2; cat "$bench_unix/transcript.txt" >&2; exit 1; }
    end=$(now)
    if [ "$1" = dist ]; then
        diff -rq "$dist/data" "$installed/data" >/dev/null ||
            { echo "bench: the installed files differ from the payload" >&2; exit 1; }
    fi
    echo $(( (end - start) / 1000000 ))
}

# Runs the installer in folder $1 with plan $2 up to its DIRECTORY dialog.
startup_once() {
    local start end
    start=$(now)
    wine "$build/robot.exe" -version nt40 -timeout 600 "$bench_win\\$1\\SETUP.EXE" \
        "$bench_win\\$1\\$2" "$bench_win\\transcript.txt" >/dev/null 2>&1 </dev/null ||
        { echo "bench: the start-up run failed:" >&2; cat "$bench_unix/transcript.txt" >&2; exit 1; }
    end=$(now)
    echo $(( (end - start) / 1000000 ))
}

copy_once() {
    rm -rf "$copied"
    local start end
    start=$(now)
    wine "$build/copybench.exe" "$bench_win\\dist\\data" "$bench_win\\copy" >/dev/null 2>&1 </dev/null ||
        { echo "bench: the CopyFileA loop failed" >&2; exit 1; }
    end=$(now)
    diff -rq "$dist/data" "$copied" >/dev/null ||
        { echo "bench: the copied files differ from the payload" >&2; exit 1; }
    echo $(( (end - start) / 1000000 ))
}

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() { awk -v ms="$1" 'BEGIN { printf "%.2f s", ms / 1000 }'; }

# A first pass of each, not counted, warms the page cache and Wine.
install_once dist >/dev/null
copy_once >/dev/null
install_ms="" copy_ms="" empty_ms="" long_ms="" short_ms=""
for _ in $(seq 1 "$runs"); do
    install_ms="$install_ms $(install_once dist)"
    copy_ms="$copy_ms $(copy_once)"
    empty_ms="$empty_ms $(install_once empty)"
    long_ms="$long_ms $(startup_once long plan.txt)"
    short_ms="$short_ms $(startup_once empty cancel.txt)"
done
mi=$(median <<<"$install_ms")
mc=$(median <<<"$copy_ms")
me=$(median <<<"$empty_ms")
echo "installer (robot accepting the defaults), ms:$install_ms"
echo "CopyFileA loop (copybench.exe), ms:$copy_ms"
echo "installer with nothing to copy, ms:$empty_ms"
echo "median installer: $(seconds "$mi")   median CopyFileA loop: $(seconds "$mc")" \
     "  median installer with nothing to copy: $(seconds "$me")"
awk -v a="$mi" -v b="$mc" 'BEGIN { printf "ratio installer / CopyFileA: %.2f\n", a / b }'
ml=$(median <<<"$long_ms")
ms=$(median <<<"$short_ms")
echo "start-up to the DIRECTORY dialog, 10,000-line script, ms:$long_ms"
echo "start-up to the DIRECTORY dialog, empty script, ms:$short_ms"
echo "median start-up: 10,000-line script $(seconds "$ml"), empty script $(seconds "$ms")"
rm -rf "$bench_unix" "$installed"
