// Bounded text operations on 8-bit, NUL-terminated texts.
// Free of <windows.h> so that they build natively for fuzzing.
#ifndef COMMON_TEXT_H
#define COMMON_TEXT_H

#include <cstdint>

// Compares count bytes as signed chars; -1, 0 or 1. Only the test for 0 is
// meant: 0 says that first begins with the count bytes of second.
int32_t ComparePrefix(const char *first, const char *second, int32_t count);

// Copies at most min(count, capacity - 1) bytes and terminates them.
// Returns the number of bytes copied; capacity < 1 writes nothing.
int32_t CopyText(char *dest, int32_t capacity, const char *source, int32_t count);

// Appends at most count bytes at position, keeping the terminator inside
// capacity. Returns the new length (position itself when it is past the end).
int32_t AppendText(char *buffer, int32_t capacity, int32_t position,
                   const char *source, int32_t count);

// Takes one field up to separator (or the end) into buffer, which has
// capacity bytes from its address on; advances the cursor past the separator.
void NextField(const char *&cursor, char *buffer, int32_t capacity, char separator);
void NextField(char *&cursor, char *buffer, int32_t capacity, char separator);

// Splits a path: drive ("X:"), directory (up to the last "\") and the offset
// of the extension's dot in the file name (0 when there is none).
void SplitPath(const char *path, int32_t *driveLength, int32_t *dirLength,
               int32_t *extOffset);

// Joins folder and name into buffer with one "\" between them (none when
// folder is empty or already ends in one). What does not fit is cut, as
// above; returns whether the whole path fit. buffer may be folder itself.
bool JoinPath(char *buffer, int32_t capacity, const char *folder, const char *name);

// Decimal conversion with the rules of atoi: leading white space, one sign,
// digits, wrapping 32-bit arithmetic.
int32_t TextToInt(const char *text);

// Length of a NUL-terminated text, as a 32-bit count.
int32_t TextLength(const char *text);

// A command line's arguments: what follows the program's name, which comes
// first, quoted or up to a blank, and the blanks after it (the text that the
// C library's start-up hands to WinMain). A "/" in the name starts nothing.
const char *AfterProgramName(const char *commandLine);

#endif
