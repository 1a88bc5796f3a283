// The host's file system, console and command line as the checker and the
// builder see them. Host paths and names are UTF-8 on every host: the Linux
// build takes them as they are, the Windows build (files_windows.cpp)
// converts them to UTF-16 for the wide functions. A function that fails
// leaves errno saying why, so that strerror(errno) reads the same on both.
#ifndef MKDIST_FILES_H
#define MKDIST_FILES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What a path of a script names on the host.
struct FileFacts {
    enum Kind { MISSING, FILE, FOLDER, OTHER } kind = MISSING;
    int64_t size = 0;
    std::string hostPath;          // where it was found
    std::string caseOnDisk;        // the path as found, when only letter case differs
};

// Looks up a script's relative path (code page 1252, parts between "\" or
// "/") under folder: exact first, then part by part without regard to
// letter case, as Windows would find it.
FileFacts LookUp(const std::string &folder, const std::string &relative);

bool ReadWholeFile(const std::string &path, std::string *bytes);

// The names in a folder, sorted byte by byte; false when it cannot be read.
bool ListFolder(const std::string &folder, std::vector<std::string> *names);

// What a host path is. followLinks: a symbolic link is seen as what it
// names (false when that is missing); otherwise as itself, with link set.
struct HostEntry {
    FileFacts::Kind kind = FileFacts::MISSING;
    bool link = false;
    int64_t size = 0;
};
bool Inspect(const std::string &path, bool followLinks, HostEntry *entry);

// Whether folder has an entry named name byte for byte, letter case
// included (Windows would find one that differs only in case).
bool HasExactly(const std::string &folder, const std::string &name);

// folder and name with the host's separator between them: "/", or "\" on
// Windows when folder is written with backslashes only.
std::string JoinHost(const std::string &folder, const std::string &name);

// Where the last part of a path begins (after its last separator; 0 when
// it has none).
size_t NameStart(const std::string &path);

// The path of file relative to folder, parts joined by "/", when file lies
// under folder (both resolved as the host does); false otherwise.
bool InsideFolder(const std::string &file, const std::string &folder, std::string *relative);

// Makes one folder; an existing one is a failure (errno EEXIST).
bool MakeFolder(const std::string &path);

// A file's modification time in the host's own units, for ordering only.
struct HostTime {
    int64_t ticks = 0;
};

// Copies a file byte for byte into a new file to, which takes from's
// access and modification times; newest becomes from's modification time
// when that is later.
bool CopyKeepingTimes(const std::string &from, const std::string &to, HostTime *newest);

// Writes bytes into a new file to with time as its access and modification
// times.
bool WriteMade(const std::string &to, const std::string &bytes, const HostTime &time);

bool Readable(const std::string &path);

// The command line as UTF-8 texts, the program's name first.
std::vector<std::string> Arguments(int argc, char **argv);

// Where the installer and the uninstaller may lie, in the order looked at:
// beside this program, then share/morvane beside the folder it is in.
std::vector<std::string> ToolFolders();

// printf to stdout or stderr; UTF-8 to a file or a pipe, and readable on a
// Windows console. Each call reaches the output before the next. Only %s, %d
// and %u: the Windows build formats with msvcrt, and not every copy of it
// knows %zu or %llu (numbers that wide go through std::to_string).
void Print(FILE *stream, const char *format, ...)
#ifdef __GNUC__
    __attribute__((format(gnu_printf, 2, 3)))
#endif
    ;

#endif
