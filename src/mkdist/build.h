// mkdist build: a distribution folder made from a folder of files.
#ifndef MKDIST_BUILD_H
#define MKDIST_BUILD_H

#include <string>
#include <vector>

// The command line's options, as typed (UTF-8).
struct BuildOptions {
    std::string source, out;
    std::string application, title;
    std::string directory, group, bitmap;
    std::string installer = "SETUP.EXE";
    std::vector<std::string> links;
    bool removal = true;
    std::string medium;            // code page 1252, ending in "\"
};

// Builds OUT, then checks it, with Install.exe and Purgel.exe from the
// first of toolFolders that holds them. Returns an exit status of
// checkverb.h.
int RunBuild(const BuildOptions &options, const std::vector<std::string> &toolFolders);

#endif
