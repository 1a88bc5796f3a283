// The host's file system as the checker and the builder see it.
#ifndef MKDIST_FILES_H
#define MKDIST_FILES_H

#include <cstdint>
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

#endif
