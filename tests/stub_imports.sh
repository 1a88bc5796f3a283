#!/usr/bin/env bash
# The stub heads every one-file download: KERNEL32 its only import, so that
# nothing loaded at its start can come from its own folder. (Its size bound
# is checked with the other programs', by scripts/sizes.sh.)
stub=${1:?usage: stub_imports.sh STUB.EXE}
imports=$(i686-w64-mingw32-objdump -p "$stub" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')
echo "stub imports: $imports"
[ "$imports" = "KERNEL32.dll " ] || { echo "FAIL: imports other than KERNEL32.dll"; exit 1; }
