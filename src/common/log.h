// The run's log: one line per event, dated, appended to a file in the
// ANSI code page with CR LF. Texts come from the string table.
#ifndef COMMON_LOG_H
#define COMMON_LOG_H

#include <cstdarg>
#include <cstdint>
#include <windows.h>
#include "log_res.h"

// Opens path for appending; false when it cannot be (the run goes on
// without a log, and nothing says so).
bool OpenLog(const char *path);
// The log in the temporary folder under name; false when there is none.
// Others can make names there: a device name, or a name that turns out to
// be a link or a second name of another file, gets no log.
bool OpenTempLog(const char *name);
// A run's log: given (/LOG=) when not empty, else under /S the temporary
// folder's log named after the program's file name (nameLength characters)
// with ".LOG" for its extension. The installer and the one-file program
// name theirs alike.
void OpenRunLog(const char *given, const char *name, int32_t nameLength);
void CloseLog();

// Formats string id (a format of the program's own) with the arguments and
// writes it as one line.
void LogLine(UINT id, ...);
// Writes a text as one line; control characters become blanks.
void LogText(const char *text);
// Writes string id formatted with one text, as a message box would show it.
void LogMessage(UINT id, const char *argument);

// Formats into text, cut to capacity - 1 characters and always terminated;
// returns the length written. The system C library's formatting: the
// compiler's own carries 18 KB of floating-point printing that none of
// these texts needs.
int32_t FormatText(char *text, int32_t capacity, const char *format, ...);
int32_t FormatTextList(char *text, int32_t capacity, const char *format, va_list args);

// Writes a number of bytes as kilobytes, rounded up or down, in decimal.
void KoText(unsigned long long bytes, bool roundUp, char *text, int capacity);

#endif
