// Where a path really lies: what the system says of an open file, and the
// folders a path crosses. Shared by the installer and the uninstaller.
#ifndef COMMON_PATHRULE_H
#define COMMON_PATHRULE_H

#include <windows.h>
#include <cstdint>
#include "pathname.h"

// A system DLL by its full path in the system folder, never through the
// search path, whose first folder is the program's own; null when it
// cannot be loaded.
HMODULE SystemLibrary(const char *name);

// Whether the system can name where an open file or folder lies: Vista and
// later (NT 6), where GetFinalPathNameByHandleW exists.
bool KnowsFinalPaths();

// Flags for CreateFileA that open a folder as well as a file and, from
// Windows 2000 on, a link itself rather than what it points to.
DWORD OpenItselfFlags();

// Vista and later: information set through an open handle
// (SetFileInformationByHandle), such as its deletion when it is closed
// (DisposeOf). False where the system has no such call, or refuses.
bool CanSetByHandle();
bool SetByHandle(HANDLE handle, int infoClass, void *info, DWORD size);
bool DisposeOf(HANDLE handle);

// The number of names (hard links) of an open file; 0 when unknown.
DWORD NameCount(HANDLE file);

// The final path of an open file or folder, in the form "C:\..." or
// "\\server\share\..."; its length, or 0 when the system cannot say.
int32_t FinalPathOf(HANDLE handle, char *out, int32_t capacity);

// The same for a folder named by path; 0 when unknown or not there.
int32_t FinalFolderPath(const char *folder, char *out, int32_t capacity);

// Whether an open file's final path is folderFinal (a folder's final path)
// joined by one "\" with the rest's restLength characters: false when the
// system cannot say, or when a link on the way led elsewhere.
bool FinalPathIs(HANDLE file, const char *folderFinal, const char *rest, int32_t restLength);

// Whether path names a folder that is a link or junction (a reparse point).
bool IsLinkedFolder(const char *path);

// Walks the folders of path between its first `from` characters (a folder,
// not checked) and its last backslash: the length of the first that is a
// link or junction (a reparse point), 0 when none is. A folder that is not
// there, or a file in its place, ends the walk: nothing beyond it is.
int32_t FindLinkedFolder(const char *path, int32_t from);

// A copy for comparing: letters in upper case by the system's own rule
// (accented ones too), "/" made "\", no trailing "\". Returns its length.
int32_t ComparablePath(char *dest, int32_t capacity, const char *text);

// Whether the two paths name the same place, letter case, "/" for "\" and
// a trailing "\" aside; never for a path of MAX_PATH or more.
bool SamePlace(const char *first, const char *second);

#endif
