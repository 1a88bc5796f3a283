// The installer's command line: /S, /LOG=FILE and /D=PATH (last).
// Free of <windows.h>: it eats bytes that anyone may have written.
#ifndef APP_SWITCHES_H
#define APP_SWITCHES_H

#include <cstdint>

// Reads the arguments (the command line after the program's name). Switches
// are case-insensitive and separated by blanks; /D= takes the rest of the
// line, spaces included. Returns 0, or -1 when anything else is there (an
// unknown or malformed switch, an empty or too long value): then nothing is
// to be installed, but *quiet still tells whether /S was among them, so that
// the refusal itself shows nothing. dest and log are empty when not given.
int32_t ReadSwitches(const char *args, int32_t *quiet, char *dest, int32_t destCapacity,
                     char *log, int32_t logCapacity);

#endif
