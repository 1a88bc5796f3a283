#!/usr/bin/env bash
# Installs what the build and the tests need, only when something is missing.
# Safe to run again: a machine that has everything returns at once.
set -euo pipefail

need_pkgs=(g++ g++-mingw-w64-i686 wine wine32:i386 wine64 fonts-wine xvfb xauth x11-apps
           cmake ninja-build googletest clang libclang-rt-14-dev imagemagick make python3
           dpkg-dev file unzip lzma-dev openssl osslsigncode xz-utils)

missing=()
for p in "${need_pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "deps: missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
apt-get update -qq </dev/null
apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
