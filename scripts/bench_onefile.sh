#!/usr/bin/env bash
# One-file sizes: a realistic payload of at least 50 MB (the 32-bit Windows
# DLLs that Wine installs, then texts and C headers found on this machine,
# as a product's programs and documents), made into a distribution by
# mkdist build and packed by mkdist pack; beside it, tar of the same folder
# through xz -6, and the stub's size. Prints one table. Leaves the
# distribution in BUILD_DIR/bench-onefile for the run times that follow.
# Usage: bench_onefile.sh BUILD_DIR
set -eu
build=$(cd "${1:-build}" && pwd)
work="$build/bench-onefile"
rm -rf "$work"
mkdir -p "$work/src/PROGRAMS" "$work/src/DOCS"

# About 45 MB of DLLs and 15 MB of texts, the same set from run to run.
add() {
    local folder=$1 limit=$2 total=0 size file
    shift 2
    while IFS= read -r file; do
        size=$(stat -c %s "$file")
        [ $((total + size)) -gt "$limit" ] && continue
        cp -p "$file" "$work/src/$folder/$(printf '%04d' $((total % 9973)))-$(basename "$file")"
        total=$((total + size))
    done < <("$@" | LC_ALL=C sort)
}
add PROGRAMS $((45 * 1000 * 1000)) find /usr/lib/i386-linux-gnu/wine/i386-windows -name '*.dll' -size -4M
add DOCS $((15 * 1000 * 1000)) find /usr/share/vim /usr/include /usr/share/common-licenses \
    -type f \( -name '*.txt' -o -name '*.h' -o -name '*.vim' -o -name 'GPL*' \) -size +2k
first=$(ls "$work/src/DOCS" | head -1)
"$build/mkdist" build "$work/src" "$work/dist" --application 'Morvane Bench' \
    --title 'Morvane Bench' --installer SETUP.EXE \
    --link "Lisez-moi.lnk=%\\DOCS\\$first,Lisez-moi,,0" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; exit 1; }

stub="$build/Stub.exe"
stand_in=""
if [ ! -f "$stub" ]; then
    # Before the stub exists: any program that ends at its last section
    # carries the same payload; its size is taken off below.
    stub="$build/Install.exe"
    stand_in=" (no Stub.exe: Install.exe stood in, its size taken off)"
fi
start=$(date +%s.%N)
"$build/mkdist" pack --stub "$stub" "$work/dist" "$work/ONE.EXE" >"$work/pack.log" 2>&1 ||
    { cat "$work/pack.log" >&2; exit 1; }
pack_s=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
start=$(date +%s.%N)
(cd "$work" && tar cf - dist | xz -6 >"$work/dist.tar.xz")
xz_s=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')

files=$(find "$work/dist" -type f | wc -l)
input=$(find "$work/dist" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
one=$(stat -c %s "$work/ONE.EXE")
stub_size=$(stat -c %s "$stub")
payload=$((one - stub_size))
[ -n "$stand_in" ] && stub_size=0
xz_size=$(stat -c %s "$work/dist.tar.xz")
echo "one-file sizes$stand_in, $files files, $input bytes:"
printf '  %-34s %12s bytes\n' "payload (header, table, stream, hash)" "$payload"
printf '  %-34s %12s bytes\n' "stub" "${stub_size}"
printf '  %-34s %12s bytes  (packed in %.1f s)\n' "one-file" "$((payload + stub_size))" "$pack_s"
printf '  %-34s %12s bytes  (%.1f s)\n' "tar cf - DIST | xz -6" "$xz_size" "$xz_s"
awk -v o="$((payload + stub_size))" -v x="$xz_size" \
    'BEGIN { printf "  one-file / xz -6: %.4f (%+d bytes)\n", o / x, o - x }'
