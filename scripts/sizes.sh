#!/usr/bin/env bash
# The shipped programs' sizes beside their bounds, from the list the build
# writes (BUILD/program-sizes.txt: target, bound, file). With "check", fails
# when one that is built is over its bound; one not built is only named.
# Usage: sizes.sh BUILD_DIR [check]
set -eu
build=${1:-build}
list="$build/program-sizes.txt"
[ -f "$list" ] || { echo "sizes: no $list (configure the build first)" >&2; exit 1; }
over=0 checked=0
while read -r target bound file; do
    if [ "$file" = - ] || [ ! -f "$file" ]; then
        printf '  %-12s %9s  at most %9d bytes\n' "$target" "not built" "$bound"
        continue
    fi
    size=$(stat -c %s "$file")
    checked=$((checked + 1))
    verdict=""
    if [ "$size" -gt "$bound" ]; then
        verdict="  OVER by $((size - bound)) bytes"
        over=$((over + 1))
    fi
    printf '  %-12s %9d  at most %9d bytes%s\n' "$(basename "$file")" "$size" "$bound" "$verdict"
done <"$list"
if [ "${2:-}" = check ]; then
    [ "$checked" -gt 0 ] || { echo "sizes: no program of the list is built" >&2; exit 1; }
    [ "$over" -eq 0 ] || { echo "sizes: $over program(s) over their bound" >&2; exit 1; }
fi
exit 0
