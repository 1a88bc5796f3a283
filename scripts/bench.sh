#!/usr/bin/env bash
# Copy benchmark: on the same payload, in one run under the same Wine, the
# installer (the robot accepting the defaults) against two references:
#  - the floor: tools/copyfloor.exe, the installer's message shape alone
#    (one 8192-byte block per posted message, the dialog-first filtered
#    peek, a notification sent to a dialog after every block) without any
#    texts, bars, directory making or file times;
#  - the platform's CopyFileA, file by file (tools/copybench.exe).
# Two payloads: about 200 files, 64 MB, one of them 32 MB (per-block costs
# dominate), and 2,000 files of 4 to 64 KB (per-file costs show). The three
# programs take turns on each payload, run after run, so that a load on the
# machine falls on all alike; medians are printed with the ratios, for the
# whole runs and for their copies alone (see below). The same installation
# with nothing to copy is timed too, and the unattended installation (/S)
# of each payload, whole run against the CopyFileA loop's. Last, the
# start-up time on a script of 10,000 lines. The installer of another
# revision (BENCH_BEFORE, by default where this branch left main, or on main
# the commit before) is built in BUILD/bench-before and timed in the same
# runs, interactive and unattended, beside this build's; the shipped
# programs' sizes are printed beside their bounds. Each run starts with the
# disk's pending writes flushed (outside its time), so that it pays for its
# own writes and not for the run before it. Leaves nothing running.
# Usage: bench.sh BUILD_DIR   (BENCH_RUNS=n for another number of runs)
set -eu
runs=${BENCH_RUNS:-5}
. "$(dirname "$0")/session.sh" "${1:-build}"

# The installer before: built once per revision from its files alone (git
# archive), kept for the next run.
before_rev=${BENCH_BEFORE:-}
if [ -z "$before_rev" ]; then
    before_rev=$(git -C "$root" merge-base HEAD main 2>/dev/null || true)
    if [ -z "$before_rev" ] || [ "$before_rev" = "$(git -C "$root" rev-parse HEAD)" ]; then
        before_rev=HEAD~1
    fi
fi
before_commit=$(git -C "$root" rev-parse --short "$before_rev^{commit}")
before_dir="$build/bench-before/$before_commit"
if [ ! -f "$before_dir/Install.exe" ]; then
    echo "bench: building the installer of $before_commit in $before_dir"
    rm -rf "$before_dir"
    mkdir -p "$before_dir/src"
    git -C "$root" archive "$before_commit" | tar -x -C "$before_dir/src"
    if ! { cmake -S "$before_dir/src" -B "$before_dir/obj" -G Ninja \
               -DCMAKE_TOOLCHAIN_FILE="$before_dir/src/cmake/mingw-i686.cmake" &&
           cmake --build "$before_dir/obj" -j2 --target Install Purgel; } >"$before_dir/build.log" 2>&1; then
        echo "bench: the build of $before_commit failed:" >&2
        tail -20 "$before_dir/build.log" >&2
        exit 1
    fi
    cp "$before_dir/obj/Install.exe" "$before_dir/obj/Purgel.exe" "$before_dir/"
    rm -rf "$before_dir/src" "$before_dir/obj"
fi
echo "sizes, this build (bytes):"
"$root/scripts/sizes.sh" "$build"
echo "sizes, $before_commit (bytes): Install.exe $(stat -c %s "$before_dir/Install.exe")," \
     "Purgel.exe $(stat -c %s "$before_dir/Purgel.exe")"

bench_unix="$WINEPREFIX/drive_c/bench"
bench_win='C:\bench'
app="Morvane Bench"
installed="$WINEPREFIX/drive_c/Program Files/$app"
copied="$bench_unix/copy"
payloads="large small"

# Writes the [Install] section and the [Fichiers] header of a script.
script_head() {
    printf '[Install]\r\nApplication=%s\r\nTitre=%s\r\n[Fichiers]\r\n' "$app" "$app"
}

rm -rf "$bench_unix" "$installed"
# The product as no run has installed it: a registered folder would be
# proposed instead of the default one, and a /D= elsewhere refused.
. "$root/scripts/regkeys.sh"
unregister() { wine reg delete "$UNINSTALL" /f >/dev/null 2>&1 || true; }
unregister

# Large: one 32 MiB file and 199 files of 40 to 290 KB, listed in turn from
# ten subdirectories, some of them whole numbers of 8192-byte blocks.
dist="$bench_unix/large"
mkdir -p "$dist/data"
{
    script_head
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

# Small: 2,000 files of 4 to 64 KB in twenty subdirectories of a hundred,
# listed directory by directory, every seventh a whole number of blocks.
dist="$bench_unix/small"
mkdir -p "$dist/data"
python3 - "$dist" <<'PY'
import os, sys
dist = sys.argv[1]
lines = ['[Install]', 'Application=Morvane Bench', 'Titre=Morvane Bench', '[Fichiers]']
for i in range(2000):
    d = 'p%02d' % (i // 100)
    os.makedirs(os.path.join(dist, 'data', d), exist_ok=True)
    size = 4096 + (i * 104729) % 61441
    if i % 7 == 0:
        size = max(8192, size // 8192 * 8192)
    with open(os.path.join(dist, 'data', d, 'S%04d.DAT' % i), 'wb') as f:
        f.write(os.urandom(size))
    lines.append('Petit %d=data\\%s\\S%04d.DAT' % (i, d, i))
with open(os.path.join(dist, 'SETUP.INF'), 'wb') as f:
    f.write(('\r\n'.join(lines) + '\r\n').encode('cp1252'))
PY

# This build's installer as SETUP.EXE, the one before as AVANT.EXE, each
# with its script.
for p in $payloads; do
    cp "$build/Install.exe" "$bench_unix/$p/SETUP.EXE"
    cp "$before_dir/Install.exe" "$bench_unix/$p/AVANT.EXE"
    cp "$bench_unix/$p/SETUP.INF" "$bench_unix/$p/AVANT.INF"
    printf 'dir keep\nbox OK\n' >"$bench_unix/$p/plan.txt"
    files=$(find "$bench_unix/$p/data" -type f | wc -l)
    bytes=$(find "$bench_unix/$p/data" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
    largest=$(find "$bench_unix/$p/data" -type f -printf '%s\n' | sort -n | tail -1)
    echo "payload $p: $files files, $bytes bytes (largest $largest)"
done

# The same installation with an empty [Fichiers].
mkdir -p "$bench_unix/empty"
cp "$build/Install.exe" "$bench_unix/empty/SETUP.EXE"
cp "$bench_unix/large/plan.txt" "$bench_unix/empty/"
script_head >"$bench_unix/empty/SETUP.INF"
# Start-up on a script of 10,000 lines: [Fichiers] lines naming ten small
# files, so the size pre-scan probes each; timed to the DIRECTORY dialog,
# where the robot cancels, against the same run on the empty script.
mkdir -p "$bench_unix/long/small"
cp "$build/Install.exe" "$bench_unix/long/SETUP.EXE"
for i in $(seq 0 9); do head -c 1000 /dev/urandom >"$bench_unix/long/small/S$i.DAT"; done
{
    script_head
    for i in $(seq 1 9996); do printf 'Ligne %d=small\\S%d.DAT\r\n' "$i" $((i % 10)); done
} >"$bench_unix/long/SETUP.INF"
printf 'dir cancel\n' >"$bench_unix/long/plan.txt"
printf 'dir cancel\n' >"$bench_unix/empty/cancel.txt"

# One server for all the runs, started outside the timings.
wineserver -p
now() { date +%s%N; }

# Each run prints its wall time and the time of its copy, in ms. The wall
# time includes starting the Wine process; the installer's also holds its
# start-up (the size pre-scan of every file), its DIRECTORY dialog and
# closing box as the robot plays them. Its copy is taken from the robot's
# clock, from the press on "&Installer" to the closing box's appearance;
# the floor's from its windows' creation to the end of its loop, the
# CopyFileA loop's from its first file to its last.

# Flushes the disk's pending writes, the last run's among them.
settle() { sync; }

# Installs from the distribution folder $1 (a payload, or empty) with its
# installer $2 (SETUP.EXE by default).
install_once() {
    rm -rf "$installed"
    settle
    local start end
    start=$(now)
    wine "$build/robot.exe" -version nt40 -timeout 600 -clock "$bench_win\\clock.txt" \
        "$bench_win\\$1\\${2:-SETUP.EXE}" "$bench_win\\$1\\plan.txt" "$bench_win\\transcript.txt" \
        >/dev/null 2>&1 </dev/null ||
        { echo "bench: the installation failed:" >&2; cat "$bench_unix/transcript.txt" >&2; exit 1; }
    end=$(now)
    if [ "$1" != empty ]; then
        diff -rq "$bench_unix/$1/data" "$installed/data" >/dev/null ||
            { echo "bench: the installed files differ from the payload $1" >&2; exit 1; }
    fi
    echo $(( (end - start) / 1000000 )) \
        "$(awk '$1 == "done" && $2 == "dir" { d = $3 } $1 == "found" && $2 == "box" { b = $3 }
                END { printf "%.0f", b - d }' "$bench_unix/clock.txt")"
}

# Installs from payload $1 unattended (/S) with installer $2 (SETUP.EXE by
# default), started like the tools: the wall time of the whole run,
# start-up included; no robot, no window.
install_quiet_once() {
    rm -rf "$installed"
    settle
    local start end
    start=$(now)
    wine "$bench_win\\$1\\${2:-SETUP.EXE}" /S "/LOG=$bench_win\\quiet.log" >/dev/null 2>&1 </dev/null ||
        { echo "bench: the unattended installation failed:" >&2; cat "$bench_unix/quiet.log" >&2; exit 1; }
    end=$(now)
    rm -f "$bench_unix/quiet.log"
    diff -rq "$bench_unix/$1/data" "$installed/data" >/dev/null ||
        { echo "bench: the unattended installation differs from the payload $1" >&2; exit 1; }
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

# Copies payload $1 with tool $2 (copyfloor or copybench).
copy_once() {
    rm -rf "$copied"
    settle
    local start end out
    start=$(now)
    out=$(wine "$build/$2.exe" "$bench_win\\$1\\data" "$bench_win\\copy" 2>/dev/null </dev/null) ||
        { echo "bench: $2.exe failed on the payload $1" >&2; exit 1; }
    end=$(now)
    diff -rq "$bench_unix/$1/data" "$copied" >/dev/null ||
        { echo "bench: $2.exe's copy differs from the payload $1" >&2; exit 1; }
    echo $(( (end - start) / 1000000 )) "$(awk '{ printf "%.0f", $(NF - 1) }' <<<"$out")"
}

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() { awk -v ms="$1" 'BEGIN { printf "%.2f s", ms / 1000 }'; }

# A first pass of each, not counted, warms the page cache and Wine.
for p in $payloads; do
    install_once "$p" >/dev/null
    install_once "$p" AVANT.EXE >/dev/null
    install_quiet_once "$p" >/dev/null
    install_quiet_once "$p" AVANT.EXE >/dev/null
    copy_once "$p" copyfloor >/dev/null
    copy_once "$p" copybench >/dev/null
done
# wall[program_payload] and copy[program_payload]: the runs' times in ms.
declare -A wall copy
record() {
    local key=$1 times
    times=($2)
    wall[$key]="${wall[$key]:-} ${times[0]}"
    copy[$key]="${copy[$key]:-} ${times[1]:-}"
}
long_ms="" short_ms=""
# The installers before and after take turns at going first: a run right
# after one that showed no window may find the desktop to set up again.
for run in $(seq 1 "$runs"); do
    for p in $payloads; do
        if [ $((run % 2)) -eq 1 ]; then
            record "installer_$p" "$(install_once "$p")"
            record "before_$p" "$(install_once "$p" AVANT.EXE)"
            record "unattended_$p" "$(install_quiet_once "$p")"
            record "unattendedbefore_$p" "$(install_quiet_once "$p" AVANT.EXE)"
        else
            record "before_$p" "$(install_once "$p" AVANT.EXE)"
            record "installer_$p" "$(install_once "$p")"
            record "unattendedbefore_$p" "$(install_quiet_once "$p" AVANT.EXE)"
            record "unattended_$p" "$(install_quiet_once "$p")"
        fi
        record "floor_$p" "$(copy_once "$p" copyfloor)"
        record "CopyFileA_$p" "$(copy_once "$p" copybench)"
    done
    record installer_empty "$(install_once empty)"
    long_ms="$long_ms $(startup_once long plan.txt)"
    short_ms="$short_ms $(startup_once empty cancel.txt)"
done
for p in $payloads; do
    for program in installer floor CopyFileA; do
        echo "payload $p, $program, ms: wall${wall[${program}_$p]}; copy${copy[${program}_$p]}"
    done
    echo "payload $p, installer $before_commit, ms: wall${wall[before_$p]}; copy${copy[before_$p]}"
    echo "payload $p, unattended, ms: wall${wall[unattended_$p]}"
    echo "payload $p, unattended $before_commit, ms: wall${wall[unattendedbefore_$p]}"
done
echo "installer with nothing to copy, ms: wall${wall[installer_empty]}; copy${copy[installer_empty]}"
# One table per measure: medians and the ratios.
table() {
    local -n times=$1
    echo "medians of $runs runs, $2:"
    printf '  %-8s %10s %10s %10s %17s %21s\n' payload installer floor CopyFileA \
        installer/floor installer/CopyFileA
    for p in $payloads; do
        awk -v p="$p" -v i="$(median <<<"${times[installer_$p]}")" \
            -v f="$(median <<<"${times[floor_$p]}")" -v c="$(median <<<"${times[CopyFileA_$p]}")" \
            'BEGIN { printf "  %-8s %8.2f s %8.2f s %8.2f s %17.2f %21.2f\n", p, i / 1000, f / 1000, c / 1000, i / f, i / c }'
    done
}
table wall "wall time of the whole run"
table copy "the copy alone"
echo "medians of $runs runs, the unattended installation (/S, no robot), wall time of the whole run:"
printf '  %-8s %10s %10s %21s\n' payload unattended CopyFileA unattended/CopyFileA
for p in $payloads; do
    awk -v p="$p" -v u="$(median <<<"${wall[unattended_$p]}")" -v c="$(median <<<"${wall[CopyFileA_$p]}")" \
        'BEGIN { printf "  %-8s %8.2f s %8.2f s %21.2f\n", p, u / 1000, c / 1000, u / c }'
done
echo "medians of $runs runs, before ($before_commit) and after (this build), wall time of the whole run" \
     "(the interactive run's copy alone in brackets):"
printf '  %-8s %19s %19s %10s %10s %10s %18s %17s\n' payload "interactive before" "interactive after" \
    "/S before" "/S after" CopyFileA "/S before/CopyFileA" "/S after/CopyFileA"
for p in $payloads; do
    awk -v p="$p" -v ib="$(median <<<"${wall[before_$p]}")" -v ia="$(median <<<"${wall[installer_$p]}")" \
        -v cb="$(median <<<"${copy[before_$p]}")" -v ca="$(median <<<"${copy[installer_$p]}")" \
        -v ub="$(median <<<"${wall[unattendedbefore_$p]}")" -v ua="$(median <<<"${wall[unattended_$p]}")" \
        -v c="$(median <<<"${wall[CopyFileA_$p]}")" \
        'BEGIN { printf "  %-8s %6.2f s (%6.2f s) %6.2f s (%6.2f s) %8.2f s %8.2f s %8.2f s %18.2f %17.2f\n",
                        p, ib / 1000, cb / 1000, ia / 1000, ca / 1000, ub / 1000, ua / 1000, c / 1000,
                        ub / c, ua / c }'
done
echo "  installer with nothing to copy: wall $(seconds "$(median <<<"${wall[installer_empty]}")")," \
     "copy $(seconds "$(median <<<"${copy[installer_empty]}")")"
ml=$(median <<<"$long_ms")
ms=$(median <<<"$short_ms")
echo "start-up to the DIRECTORY dialog, 10,000-line script, ms:$long_ms"
echo "start-up to the DIRECTORY dialog, empty script, ms:$short_ms"
echo "median start-up: 10,000-line script $(seconds "$ml"), empty script $(seconds "$ms")"
"$(dirname "$0")/bench_onefile.sh" "$build"

# The one-file's unattended run against the folder's it was packed from
# (bench_onefile.sh leaves both) and xz -dc of the same data: the one-file
# should cost at most the folder's run plus 1.2 times the decompression.
# The three take turns, run after run; medians of the runs.
onefile_runs() {
    local work="$build/bench-onefile" dest="$WINEPREFIX/drive_c/benchone"
    unregister
    local work_win="Z:${work//\//\\}" one=() folder=() unxz=() start i
    for i in $(seq 1 "$runs"); do
        rm -rf "$dest"
        start=$(now)
        wine "$work_win\\ONE.EXE" /S '/D=C:\benchone' >/dev/null 2>&1 </dev/null ||
            { echo "bench: the one-file's run failed" >&2; exit 1; }
        one+=($(( ($(now) - start) / 1000000 )))
        diff -rq "$work/dist/PROGRAMS" "$dest/PROGRAMS" >/dev/null ||
            { echo "bench: the one-file installed other files" >&2; exit 1; }
        rm -rf "$dest"
        start=$(now)
        wine "$work_win\\dist\\SETUP.EXE" /S '/D=C:\benchone' >/dev/null 2>&1 </dev/null ||
            { echo "bench: the folder's run failed" >&2; exit 1; }
        folder+=($(( ($(now) - start) / 1000000 )))
        start=$(now)
        xz -dc "$work/dist.tar.xz" >/dev/null
        unxz+=($(( ($(now) - start) / 1000000 )))
    done
    rm -rf "$dest"
    local o f x
    o=$(median <<<"${one[*]}") f=$(median <<<"${folder[*]}") x=$(median <<<"${unxz[*]}")
    echo "the one-file's /S run, medians of $runs runs (ms: one-file ${one[*]}; folder ${folder[*]}; xz -dc ${unxz[*]}):"
    awk -v o="$o" -v f="$f" -v x="$x" 'BEGIN {
        printf "  one-file /S %.2f s, folder /S %.2f s, xz -dc %.2f s\n", o / 1000, f / 1000, x / 1000
        printf "  one-file - folder = %.2f s = %.2f x xz -dc (goal: at most 1.2)\n", (o - f) / 1000, (o - f) / x }'
}
onefile_runs
rm -rf "$bench_unix" "$installed"
