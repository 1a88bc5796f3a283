#!/usr/bin/env bash
# Makes the packages of a built tree into BUILD_DIR with CPack: the Debian
# package of the Linux toolkit, the ZIP for Windows authors, and the SHA-256
# list of both. Usage: package.sh BUILD_DIR
set -eu
cd "${1:-build}"
. generated/packages.sh
rm -f "$deb" "$zip" "$sums"
cpack >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
sha256sum "$deb" "$zip" >"$sums"
for name in "$deb" "$zip" "$sums"; do
    echo "package: $(pwd)/$name ($(stat -c %s "$name") bytes)"
done
