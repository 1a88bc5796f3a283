// What mkdist pack needs of the host beyond files.h: a file's Windows
// stamp, the console, the shell, replacing and removing files. Paths are
// UTF-8 as in files.h.
#ifndef MKDIST_PACKHOST_H
#define MKDIST_PACKHOST_H

#include <cstdint>
#include <cstdio>
#include <string>

// The last-write time as a FILETIME and the attributes Windows would give
// (READONLY, HIDDEN, SYSTEM, ARCHIVE only). The same file gives the same
// stamp on both hosts: Linux says read-only for no write bit at all and
// hidden for a name that starts with a dot, as Wine does.
bool FileStamp(const std::string &path, uint64_t *writeTime, uint32_t *attributes);

bool IsTerminal(FILE *stream);

// Runs command through the system's shell (sh -c, or cmd /c); its exit
// status, or -1 when it could not be started.
int RunShell(const std::string &command);

// Writes bytes to path, replacing what was there.
bool WriteWholeFile(const std::string &path, const std::string &bytes);

bool RemoveFile(const std::string &path);
// Removes an empty folder.
bool RemoveFolder(const std::string &path);

#endif
