// Judging one install script as the installer will read it.
#ifndef MKDIST_CHECK_H
#define MKDIST_CHECK_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "files.h"

struct Finding {
    int32_t line;                  // 0 for the file as a whole
    bool error;                    // else a warning
    std::string text;              // UTF-8
};

// What a script's relative path names beside it.
using LookUpFile = std::function<FileFacts(const std::string &relative)>;

struct ScriptReport {
    std::vector<Finding> findings;  // by line; on one line, in the order found
    int32_t totalSize = 0;          // as start-up counts it on Windows 95/NT
    int32_t totalWin32s = 0;        // on Win32s, where "%" files are passed over
};

// Checks the script's bytes. medium is the installer's folder on the
// target machine, ending in "\"; lookUp finds the files beside the script.
void CheckScript(const std::string &bytes, const std::string &medium,
                 const LookUpFile &lookUp, ScriptReport *report);

#endif
