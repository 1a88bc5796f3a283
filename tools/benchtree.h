// Shared by the benchmark helpers: the files of a source tree paired with
// their places under a destination, whose folders are made on the way.
#ifndef TOOLS_BENCHTREE_H
#define TOOLS_BENCHTREE_H

#include <windows.h>
#include <string>
#include <vector>

struct CopyPair {
    std::string source, target;
    long long size;
};

// Appends every file below `from` to pairs; false when a folder cannot be read.
inline bool ListTree(const std::string &from, const std::string &to, std::vector<CopyPair> &pairs)
{
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = ListTree(from + "\\" + name, to + "\\" + name, pairs) && ok;
        else
            pairs.push_back({ from + "\\" + name, to + "\\" + name,
                              static_cast<long long>(found.nFileSizeHigh) << 32 | found.nFileSizeLow });
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return ok;
}

#endif
