#!/usr/bin/env bash
# The stub heads every one-file download: at most 32 KB, and KERNEL32 its
# only import (nothing loaded at its start can come from its own folder).
stub=${1:?usage: stub_size.sh STUB.EXE}
size=$(stat -c %s "$stub")
imports=$(i686-w64-mingw32-objdump -p "$stub" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')
echo "stub: $size bytes, imports: $imports"
status=0
[ "$size" -le 32768 ] || { echo "FAIL: more than 32768 bytes"; status=1; }
[ "$imports" = "KERNEL32.dll " ] || { echo "FAIL: imports other than KERNEL32.dll"; status=1; }
exit $status
