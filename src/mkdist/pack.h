// mkdist pack: a distribution folder as one self-extracting file.
#ifndef MKDIST_PACK_H
#define MKDIST_PACK_H

#include <string>
#include <vector>

struct PackOptions {
    std::string folder, out;
    std::string stub;              // empty: Stub.exe from the tool folders
    std::string sign;              // a command with %1, or empty
    std::string medium;            // for the folder's check, code page 1252
    bool checked = false;          // the folder was checked just now (build)
};

// Checks the folder, signs its programs' copies, packs, signs the result.
// Returns an exit status of checkverb.h.
int RunPack(const PackOptions &options, const std::vector<std::string> &toolFolders);

#endif
