// Names within a folder that Windows does not take for a plain file of that
// folder. Free of <windows.h>: list values come from files.
#ifndef COMMON_PATHNAME_H
#define COMMON_PATHNAME_H

#include <cstdint>

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 (and the console's CONIN$, CONOUT$),
// letter case aside, with or without an extension or trailing blanks: in
// any folder such a name opens the device, not a file.
bool IsDeviceName(const char *name, int32_t length);

// Counts the components of a relative path that the system has already
// resolved (GetFullPathNameA): -1 unless each is a plain name, that is not
// empty, not "." or "..", without a trailing dot or blank, without ":",
// wildcards or control characters, and not a device.
int32_t PlainComponents(const char *path, int32_t length);

// A byte of a code page 1252 name in upper case, as Windows compares names.
unsigned char UpperName(unsigned char byte);

#endif
