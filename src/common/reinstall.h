// What a reinstallation judges from the product's registration and what it
// leaves on the disk: the folder already registered, which of two versions
// is newer, and the name a new file takes beside the one it replaces.
// Free of <windows.h>: the texts come from the registry and from lists.
#ifndef COMMON_REINSTALL_H
#define COMMON_REINSTALL_H

#include <cstdint>

// The folder of an Uninstall entry: its InstallLocation or, for an entry
// written before that value, the text after the first "/" of its
// UninstallString ("<windows>\Purgel.exe /<folder>"). Taken only as a full
// path, "X:\name..." or "\\server\share\...", without wildcards, quotes,
// control characters or a ":" after the drive; trailing "\" dropped. Its
// length in out, or 0 (out empty) when there is none to take.
int32_t RegisteredFolder(const char *location, const char *uninstall, char *out,
                         int32_t capacity);

// Compares two versions part by part ("1.10" is newer than "1.9", a missing
// part counts as 0): -1, 0 or 1; VERSION_UNKNOWN when either is not digits
// separated by single dots.
enum { VERSION_UNKNOWN = 2 };
int32_t CompareVersions(const char *first, const char *second);

// A file that replaces another is written first under the old one's name
// followed by this suffix, in the same folder, so that a later run (or the
// uninstaller) knows such a file for a leftover of ours. The whole name in
// out, or 0 when it does not fit.
extern const char szReplacementSuffix[];
int32_t ReplacementName(const char *target, char *out, int32_t capacity);

#endif
